#include "platform/win32/launcher/ResourcePacker.h"

#include <windows.h>

#include <vector>

namespace {

// The names as a resource compiler stores them: string names in capitals.
// The launcher looks "AppData" up without regard to case.
const char* const PayloadName = "APPDATA";
const char* const MarkerName = "QUELLONLAUNCHER";
const WORD NeutralLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

std::string SystemText(DWORD code) {
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                sizeof(text), nullptr);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' ')) --length;
  if (length == 0) return "system error " + std::to_string(code);
  return std::string(text, length);
}

TPackResult Failure(TPackStatus status, const std::string& message) { return TPackResult{status, message}; }

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Reads a whole file; on failure sets the result.
bool ReadWholeFile(const std::string& path, const char* role, std::vector<char>& bytes, TPackResult& result) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    result = Failure(TPackStatus::MissingInput, std::string(role) +
                                                    (IsMissing(error) ? " not found: " : " cannot be read: ") + path +
                                                    (IsMissing(error) ? "" : " (" + SystemText(error) + ")"));
    return false;
  }
  LARGE_INTEGER size = {};
  bool ok = GetFileSizeEx(file, &size) != 0;
  // A resource's size is a 32-bit count, and an image must stay below 4 GB.
  if (ok && size.QuadPart > 0x7FFFFFFF) {
    CloseHandle(file);
    result = Failure(TPackStatus::MissingInput, std::string(role) + " is too large (over 2 GB): " + path);
    return false;
  }
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (ok && done < bytes.size()) {
      DWORD read = 0;
      DWORD want = static_cast<DWORD>(bytes.size() - done < (64u << 20) ? bytes.size() - done : (64u << 20));
      ok = ReadFile(file, bytes.data() + done, want, &read, nullptr) && read > 0;
      done += read;
    }
  }
  DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok)
    result = Failure(TPackStatus::MissingInput,
                     std::string(role) + " cannot be read: " + path + " (" + SystemText(error) + ")");
  return ok;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) {
  reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
  return TRUE;
}

// Checks that the file is a launcher and lists the languages of the
// "AppData" resources it already has.
bool InspectLauncher(const std::string& path, std::vector<WORD>& payloadLanguages, TPackResult& result) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DWORD error = GetLastError();
    result =
        Failure(TPackStatus::MissingInput,
                "launcher not found: " + path +
                    (attributes == INVALID_FILE_ATTRIBUTES && !IsMissing(error) ? " (" + SystemText(error) + ")" : ""));
    return false;
  }
  // As a data file: nothing of it runs, and a 32-bit launcher opens from a
  // 64-bit packer as well.
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    result = Failure(TPackStatus::NotALauncher, "not a QuellonInstaller launcher (not a Windows program): " + path);
    return false;
  }
  bool marked = FindResourceA(module, MarkerName, MAKEINTRESOURCEA(10)) != nullptr;
  if (marked) {
    EnumResourceLanguagesA(module, MAKEINTRESOURCEA(10), PayloadName, CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&payloadLanguages));
  }
  FreeLibrary(module);
  if (!marked) result = Failure(TPackStatus::NotALauncher, "not a QuellonInstaller launcher: " + path);
  return marked;
}

// Reads the "AppData" size back from the written file.
bool HoldsPayload(const std::string& path, size_t size) {
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return false;
  HRSRC info = FindResourceA(module, "AppData", MAKEINTRESOURCEA(10));
  bool holds = info && SizeofResource(module, info) == size;
  FreeLibrary(module);
  return holds;
}

TPackResult WriteFailure(const std::string& work, const std::string& output, const std::string& reason) {
  DeleteFileA(work.c_str());
  return Failure(TPackStatus::WriteFailed, "cannot write " + output + ": " + reason);
}

}  // namespace

TPackResult PackLauncher(const std::string& launcher, const std::string& payload, const std::string& output) {
  TPackResult result;
  std::vector<WORD> oldLanguages;
  if (!InspectLauncher(launcher, oldLanguages, result)) return result;
  std::vector<char> bytes;
  if (!ReadWholeFile(payload, "setup program", bytes, result)) return result;
  if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') {
    return Failure(TPackStatus::NotALauncher, "setup program is not a Windows program: " + payload);
  }

  const std::string work = output + ".packing";
  if (!CopyFileA(launcher.c_str(), work.c_str(), FALSE)) return WriteFailure(work, output, SystemText(GetLastError()));
  // The copy keeps the launcher's attributes; a read-only launcher would
  // make a read-only work file that cannot be updated.
  SetFileAttributesA(work.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE update = BeginUpdateResourceA(work.c_str(), FALSE);
  if (!update) return WriteFailure(work, output, SystemText(GetLastError()));
  // One "AppData" only: remove every language of the old one, then add the
  // new one in the neutral language.
  bool ok = true;
  for (WORD language : oldLanguages) {
    ok = ok && UpdateResourceA(update, MAKEINTRESOURCEA(10), PayloadName, language, nullptr, 0);
  }
  ok = ok && UpdateResourceA(update, MAKEINTRESOURCEA(10), PayloadName, NeutralLanguage, bytes.data(),
                             static_cast<DWORD>(bytes.size()));
  DWORD error = GetLastError();
  if (!EndUpdateResourceA(update, ok ? FALSE : TRUE) || !ok) {
    if (ok) error = GetLastError();
    return WriteFailure(work, output, SystemText(error));
  }
  if (!HoldsPayload(work, bytes.size()))
    return WriteFailure(work, output, "the written file does not hold the setup program");
  if (!MoveFileExA(work.c_str(), output.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return WriteFailure(work, output, SystemText(GetLastError()));
  }
  result.Message = "packed " + payload + " (" + std::to_string(bytes.size()) + " bytes) into " + output;
  return result;
}
