#include "platform/win32/launcher/ResourcePacker.h"

#include <windows.h>

#include <vector>

#include "launcher/LauncherResources.h"
#include "platform/win32/Owned.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/WholeFile.h"

namespace {

using LauncherResources::MarkerName;
using LauncherResources::PayloadName;
const LPCSTR RawData = MAKEINTRESOURCEA(LauncherResources::RawDataType);
const WORD NeutralLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

std::string SystemText(DWORD code) {
  char text[512];
  return std::string(text, SystemErrorMessage(code, text, sizeof text));
}

TPackResult Failure(TPackStatus status, const std::string& message) { return TPackResult{status, message}; }

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Reads a whole file; on failure sets the result.
bool ReadInput(const std::string& path, const char* role, std::string& bytes, TPackResult& result) {
  DWORD error = 0;
  if (ReadWholeFile(path, bytes, error)) return true;
  if (error == ERROR_FILE_TOO_LARGE) {
    // A resource's size is a 32-bit count, and an image must stay below 4 GB.
    result = Failure(TPackStatus::MissingInput, std::string(role) + " is too large (over 2 GB): " + path);
  } else if (IsMissing(error)) {
    result = Failure(TPackStatus::MissingInput, std::string(role) + " not found: " + path);
  } else {
    result = Failure(TPackStatus::MissingInput,
                     std::string(role) + " cannot be read: " + path + " (" + SystemText(error) + ")");
  }
  return false;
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
  TOwned<ModuleHandle> module(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) {
    result = Failure(TPackStatus::NotALauncher, "not a QuellonInstaller launcher (not a Windows program): " + path);
    return false;
  }
  bool marked = FindResourceA(module.Get(), MarkerName, RawData) != nullptr;
  if (marked) {
    EnumResourceLanguagesA(module.Get(), RawData, PayloadName, CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&payloadLanguages));
  }
  if (!marked) result = Failure(TPackStatus::NotALauncher, "not a QuellonInstaller launcher: " + path);
  return marked;
}

// Reads the "AppData" size back from the written file.
bool HoldsPayload(const std::string& path, size_t size) {
  TOwned<ModuleHandle> module(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) return false;
  HRSRC info = FindResourceA(module.Get(), PayloadName, RawData);
  return info && SizeofResource(module.Get(), info) == size;
}

TPackResult WriteFailure(const std::string& output, const std::string& reason) {
  return Failure(TPackStatus::WriteFailed, "cannot write " + output + ": " + reason);
}

// The packer's work file: a copy of the launcher beside the output, under a
// name no other program uses ("<output>.<process>-<n>.packing"), created
// with CREATE_NEW so that a file someone else put there is never opened,
// overwritten or removed. Only a file this packer created is deleted.
class TWorkFile {
 public:
  ~TWorkFile() {
    if (!Path.empty()) DeleteFileA(Path.c_str());
  }
  // Creates the work file holding the launcher's bytes; false with the
  // system's error code when no name could be created or written.
  bool Create(const std::string& output, const std::string& launcherBytes, DWORD& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name =
          output + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".packing";
      TOwned<FileHandle> file(
          CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file) {
        error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;  // someone else's
        return false;
      }
      Path = name;
      DWORD written = 0;
      bool complete =
          WriteFile(file.Get(), launcherBytes.data(), static_cast<DWORD>(launcherBytes.size()), &written, nullptr) &&
          written == launcherBytes.size();
      if (!complete) error = GetLastError();
      if (!CloseHandle(file.Release()) && complete) {
        complete = false;
        error = GetLastError();
      }
      return complete;
    }
    return false;
  }
  // The work file became the output: nothing left to remove.
  void Release() { Path.clear(); }
  const std::string& Name() const { return Path; }

 private:
  std::string Path;
};

}  // namespace

TPackResult PackLauncher(const std::string& launcher, const std::string& payload, const std::string& output) {
  TPackResult result;
  std::vector<WORD> oldLanguages;
  if (!InspectLauncher(launcher, oldLanguages, result)) return result;
  std::string bytes;
  if (!ReadInput(payload, "setup program", bytes, result)) return result;
  if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') {
    return Failure(TPackStatus::NotALauncher, "setup program is not a Windows program: " + payload);
  }

  std::string launcherBytes;
  if (!ReadInput(launcher, "launcher", launcherBytes, result)) return result;
  TWorkFile work;
  DWORD createError = 0;
  if (!work.Create(output, launcherBytes, createError)) return WriteFailure(output, SystemText(createError));
  HANDLE update = BeginUpdateResourceA(work.Name().c_str(), FALSE);
  if (!update) return WriteFailure(output, SystemText(GetLastError()));
  // One "AppData" only: remove every language of the old one, then add the
  // new one in the neutral language.
  bool ok = true;
  for (WORD language : oldLanguages) {
    ok = ok && UpdateResourceA(update, RawData, PayloadName, language, nullptr, 0);
  }
  ok =
      ok && UpdateResourceA(update, RawData, PayloadName, NeutralLanguage, &bytes[0], static_cast<DWORD>(bytes.size()));
  DWORD error = GetLastError();
  if (!EndUpdateResourceA(update, ok ? FALSE : TRUE) || !ok) {
    if (ok) error = GetLastError();
    return WriteFailure(output, SystemText(error));
  }
  if (!HoldsPayload(work.Name(), bytes.size()))
    return WriteFailure(output, "the written file does not hold the setup program");
  // The output itself is the author's to name: it is replaced.
  if (!MoveFileExA(work.Name().c_str(), output.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return WriteFailure(output, SystemText(GetLastError()));
  }
  work.Release();
  result.Message = "packed " + payload + " (" + std::to_string(bytes.size()) + " bytes) into " + output;
  return result;
}
