// Files, folders and locale on Win32.
#include "platform/Files.h"

#include <windows.h>
// windows.h makes GetFileAttributes a macro for GetFileAttributesA; ours
// must keep its name.
#undef GetFileAttributes

#include "platform/win32/ExceptionErrorText.h"
#include "platform/win32/WholeFile.h"
#include "platform/win32/WideText.h"

namespace Platform {

// Every path is UTF-8, and every call the wide one: a path the ANSI code
// page cannot spell (a medium below a folder with a Cyrillic name, say)
// reaches the file. The functions named ...Utf8 are the same functions,
// kept for the callers that were written when the others took ANSI paths.
std::string ModuleFileName() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::string();
    // A full buffer means the path may have been cut: grow and ask again.
    if (n < path.size()) return WideToUtf8(path.data(), n);
    path.resize(path.size() * 2);
  }
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).data());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadWholeFile(const std::string& path, std::string& data, std::string& reason) {
  DWORD error = 0;
  if (::ReadWholeFile(Utf8ToWide(path).data(), data, error)) return true;
  reason = SystemErrorText(error);
  return false;
}

bool SetCurrentDir(const std::string& dir) { return SetCurrentDirectoryW(Utf8ToWide(dir).data()) != 0; }

std::string GetCurrentDir() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return std::string();
  std::vector<wchar_t> dir(n);
  const DWORD got = GetCurrentDirectoryW(n, dir.data());
  return got < n ? WideToUtf8(dir.data(), got) : std::string();
}

uint32_t GetFileAttributes(const std::string& path) { return GetFileAttributesW(Utf8ToWide(path).data()); }

uint16_t GetUserDefaultLangID() { return ::GetUserDefaultLangID(); }

void Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace Platform
