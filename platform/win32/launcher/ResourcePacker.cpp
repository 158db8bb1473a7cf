#include "platform/win32/launcher/ResourcePacker.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "launcher/LauncherPacking.h"
#include "launcher/LauncherResources.h"
#include "launcher/Sha256.h"
#include "platform/win32/NoLibraryErrorText.h"
#include "platform/win32/Owned.h"
#include "platform/win32/WholeFile.h"

namespace {

using LauncherResources::PayloadName;
const LPCSTR RawData = MAKEINTRESOURCEA(LauncherResources::RawDataType);
const WORD NeutralLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

std::string SystemText(DWORD code) {
  char text[512];
  return std::string(text, SystemErrorMessage(code, text, sizeof text));
}

TPackResult Failure(TPackStatus status, const std::string& message) { return TPackResult{status, message, ""}; }

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

std::wstring WidePath(const std::string& utf8) {
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], size);
  return wide;
}

std::string Utf8Text(const wchar_t* wide) {
  int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return "";
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], size, nullptr, nullptr);
  text.pop_back();  // the NUL
  return text;
}

namespace {

// Reads a whole file; on failure sets the result.
bool ReadInput(const std::string& path, const char* role, std::string& bytes, TPackResult& result) {
  DWORD error = 0;
  if (ReadWholeFile(WidePath(path).c_str(), bytes, error)) return true;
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

// The launcher's bytes as the resource directory code reads them.
class TMemoryFile : public TFileReader {
 public:
  explicit TMemoryFile(const std::string& bytes) : Bytes(bytes) {}
  bool ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    if (offset > Bytes.size() || count > Bytes.size() - offset) return false;
    std::memcpy(buffer, Bytes.data() + offset, count);
    return true;
  }

 private:
  const std::string& Bytes;
};

// The written file, read back from the disk.
class TDiskFile : public TFileReader {
 public:
  explicit TDiskFile(const std::string& path)
      : File(CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  bool ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    LARGE_INTEGER position;
    position.QuadPart = offset;
    if (!File || !SetFilePointerEx(File.Get(), position, nullptr, FILE_BEGIN)) return false;
    char* next = static_cast<char*>(buffer);
    while (count > 0) {
      DWORD got = 0;
      if (!ReadFile(File.Get(), next, count, &got, nullptr) || got == 0) return false;
      next += got;
      count -= got;
    }
    return true;
  }

 private:
  TOwned<FileHandle> File;
};

// Checks that the launcher's bytes are a launcher and lists the languages of
// the resources the packer replaces.
bool InspectLauncher(const std::string& path, const std::string& bytes, TLauncherInspection& inspection,
                     TPackResult& result) {
  TMemoryFile file(bytes);
  inspection = InspectLauncherFile(file);
  switch (inspection.Kind) {
    case TLauncherInspection::Launcher:
      return true;
    case TLauncherInspection::NotAProgram:
      result = Failure(TPackStatus::NotALauncher, "not a QuellonInstaller launcher (not a Windows program): " + path);
      return false;
    case TLauncherInspection::NotALauncher:
      break;
  }
  result = Failure(TPackStatus::NotALauncher, "not a QuellonInstaller launcher: " + path);
  return false;
}

// Replaces every language of one resource by the given bytes in the neutral
// language.
bool ReplaceResource(HANDLE update, const char* name, const std::vector<uint16_t>& oldLanguages, const void* data,
                     DWORD size) {
  for (WORD language : oldLanguages) {
    if (!UpdateResourceA(update, RawData, name, language, nullptr, 0)) return false;
  }
  return UpdateResourceA(update, RawData, name, NeutralLanguage, const_cast<void*>(data), size) != FALSE;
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
    if (!Path.empty()) DeleteFileW(WidePath(Path).c_str());
  }
  // Creates the work file holding the launcher's bytes; false with the
  // system's error code when no name could be created or written.
  bool Create(const std::string& output, const std::string& launcherBytes, DWORD& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name =
          output + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".packing";
      TOwned<FileHandle> file(
          CreateFileW(WidePath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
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

namespace {

// Whether the launcher file is there (a folder is not one); sets the result
// when it is not.
bool LauncherExists(const std::string& launcher, TPackResult& result) {
  DWORD attributes = GetFileAttributesW(WidePath(launcher).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  DWORD error = GetLastError();
  result =
      Failure(TPackStatus::MissingInput,
              "launcher not found: " + launcher +
                  (attributes == INVALID_FILE_ATTRIBUTES && !IsMissing(error) ? " (" + SystemText(error) + ")" : ""));
  return false;
}

// How a value of the output came about: given now, or kept from the input.
std::string ValueNote(const std::string& value, bool given) { return ShownValue(value) + (given ? "" : " (kept)"); }

}  // namespace

TPackResult ShowLauncher(const std::string& launcher) {
  TPackResult result;
  std::string launcherBytes;
  if (!LauncherExists(launcher, result) || !ReadInput(launcher, "launcher", launcherBytes, result)) return result;
  TMemoryFile file(launcherBytes);
  std::string text;
  bool sound = DescribeLauncher(file, text);
  if (!sound && InspectLauncherFile(file).Kind != TLauncherInspection::Launcher) {
    return Failure(TPackStatus::NotALauncher, "not a QuellonInstaller launcher: " + launcher);
  }
  result.Status = sound ? TPackStatus::Packed : TPackStatus::Unsound;
  result.Message = launcher + "\n" + text;
  return result;
}

TPackResult PackLauncher(const TPackRequest& request) {
  const std::string& launcher = request.Launcher;
  const std::string& payload = request.Payload;
  const std::string& output = request.Output;
  TPackResult result;
  std::string launcherBytes;
  if (!LauncherExists(launcher, result) || !ReadInput(launcher, "launcher", launcherBytes, result)) return result;
  TLauncherInspection inspection;
  if (!InspectLauncher(launcher, launcherBytes, inspection, result)) return result;
  std::string bytes;
  if (!ReadInput(payload, "setup program", bytes, result)) return result;
  if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') {
    return Failure(TPackStatus::NotALauncher, "setup program is not a Windows program: " + payload);
  }
  // The values the output will carry: the requested ones, the others as
  // the launcher has them.
  TMemoryFile launcherFile(launcherBytes);
  const std::string edition = !request.EditionIdentifier.empty()
                                  ? request.EditionIdentifier
                                  : PackedValueOf(launcherFile, LauncherResources::EditionName);
  const std::string keyPath =
      !request.KeyPath.empty() ? request.KeyPath : PackedValueOf(launcherFile, LauncherResources::KeyPathName);
  const std::string digest = Sha256Of(bytes);
  if (CarriesSignature(launcherFile)) result.Warning = "warning: " + launcher + SignatureWarning;

  TWorkFile work;
  DWORD createError = 0;
  if (!work.Create(output, launcherBytes, createError)) return WriteFailure(output, SystemText(createError));
  HANDLE update = BeginUpdateResourceW(WidePath(work.Name()).c_str(), FALSE);
  if (!update) return WriteFailure(output, SystemText(GetLastError()));
  // One of each only: every language of the old one is removed, then the
  // new one is added in the neutral language. A value is stored with its
  // NUL, as the launcher reads it; the digest as its 32 bytes.
  bool ok =
      ReplaceResource(update, PayloadName, inspection.PayloadLanguages, bytes.data(), static_cast<DWORD>(bytes.size()));
  if (ok) {
    ok = ReplaceResource(update, LauncherResources::HashName, inspection.HashLanguages, digest.data(),
                         static_cast<DWORD>(digest.size()));
  }
  if (ok && !request.EditionIdentifier.empty()) {
    ok = ReplaceResource(update, LauncherResources::EditionName, inspection.EditionLanguages, edition.c_str(),
                         static_cast<DWORD>(edition.size() + 1));
  }
  if (ok && !request.KeyPath.empty()) {
    ok = ReplaceResource(update, LauncherResources::KeyPathName, inspection.KeyPathLanguages, keyPath.c_str(),
                         static_cast<DWORD>(keyPath.size() + 1));
  }
  DWORD error = GetLastError();
  if (!EndUpdateResourceW(update, ok ? FALSE : TRUE) || !ok) {
    if (ok) error = GetLastError();
    return WriteFailure(output, SystemText(error));
  }
  // Read back as the launcher will read it.
  std::string wrong;
  {
    TDiskFile written(work.Name());
    wrong = CheckPackedLauncher(written, static_cast<uint32_t>(bytes.size()), digest, edition, keyPath);
  }
  if (!wrong.empty()) return WriteFailure(output, wrong);
  // The output itself is the author's to name: it is replaced.
  if (!MoveFileExW(WidePath(work.Name()).c_str(), WidePath(output).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return WriteFailure(output, SystemText(GetLastError()));
  }
  work.Release();
  result.Message = "packed " + payload + " (" + std::to_string(bytes.size()) + " bytes, SHA-256 " + HexOf(digest) +
                   ") into " + output + ", edition identifier " +
                   ValueNote(edition, !request.EditionIdentifier.empty()) + ", key path " +
                   ValueNote(keyPath, !request.KeyPath.empty());
  return result;
}
