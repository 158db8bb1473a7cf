/*
 * Both overloads only open the file, by narrow or wide path, and pass the handle to ReadOpenFile,
 * which owns it and closes it on every return. The size is taken once, and the bytes are then read
 * in chunks into a string of that size.
 */
#include "platform/win32/WholeFile.h"

#include "platform/win32/Owned.h"

namespace {
bool ReadOpenFile(TOwned<FileHandle> file, std::string& data, DWORD& error) {
  // Checked first, while the last error is still the one from the failed open.
  if (!file) {
    error = GetLastError();
    return false;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) {
    error = GetLastError();
    return false;
  }
  if (size.QuadPart > 0x7FFFFFFF) {
    error = ERROR_FILE_TOO_LARGE;
    return false;
  }
  data.assign(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < data.size()) {
    // Reads of at most 64 MB: some network redirectors refuse larger ones.
    const size_t left = data.size() - done;
    DWORD got = 0;
    // When each read returns all it asks for, 150 MB takes three: 64, 64 and 22.
    if (!ReadFile(file.Get(), &data[done], static_cast<DWORD>(left < (64u << 20) ? left : (64u << 20)), &got,
                  nullptr)) {
      error = GetLastError();
      return false;
    }
    if (got == 0) break;  // the file shrank while we read it
    done += got;
  }
  // Drops the zero filler left when the loop ended early.
  data.resize(done);
  return true;
}
}  // namespace

bool ReadWholeFile(const std::string& path, std::string& data, DWORD& error) {
  return ReadOpenFile(TOwned<FileHandle>(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                     nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)),
                      data, error);
}

bool ReadWholeFile(const wchar_t* path, std::string& data, DWORD& error) {
  return ReadOpenFile(TOwned<FileHandle>(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                     OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)),
                      data, error);
}
