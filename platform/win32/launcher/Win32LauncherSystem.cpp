#include "platform/win32/launcher/Win32LauncherSystem.h"

#include <windows.h>

#include "launcher/LauncherResources.h"
#include "launcher/LauncherSettings.h"
#include "platform/win32/NoLibraryErrorText.h"

bool TWin32LauncherSystem::Fail() { return Fail(GetLastError()); }

bool TWin32LauncherSystem::Fail(uint32_t code) {
  LastError = code;
  return false;
}

bool TWin32LauncherSystem::ReadTempFolder(TPathBuffer& folder) {
  // GetTempPathW gives at most MAX_PATH + 1 characters and the NUL; it
  // returns the length without the NUL, or the size needed when the buffer
  // is too small, or 0. Made full and canonical (no "." or "..", no "/"),
  // as the long path form, which the system takes as it is, needs.
  wchar_t temp[MAX_PATH + 2];
  wchar_t full[TPathBuffer::Capacity];
  DWORD length = GetTempPathW(MAX_PATH + 2, temp);
  if (length == 0) return Fail();
  if (length >= MAX_PATH + 2) return Fail(ERROR_FILENAME_EXCED_RANGE);
  length = GetFullPathNameW(temp, TPathBuffer::Capacity, full, nullptr);
  if (length == 0) return Fail();
  if (length >= TPathBuffer::Capacity || !folder.Assign(reinterpret_cast<const TPathChar*>(full))) {
    return Fail(ERROR_FILENAME_EXCED_RANGE);
  }
  return true;
}

bool TWin32LauncherSystem::ReadCurrentFolder(TPathBuffer& folder) {
  wchar_t buffer[TPathBuffer::Capacity];
  DWORD length = GetCurrentDirectoryW(TPathBuffer::Capacity, buffer);
  if (length == 0) return Fail();
  if (length >= TPathBuffer::Capacity || !folder.Assign(reinterpret_cast<const TPathChar*>(buffer))) {
    return Fail(ERROR_FILENAME_EXCED_RANGE);
  }
  return true;
}

bool TWin32LauncherSystem::ChangeCurrentFolder(const TPathChar* folder) {
  return SetCurrentDirectoryW(Wide(folder)) ? true : Fail();
}

bool TWin32LauncherSystem::ReadDiskFreeSpace(const TPathChar* rootPath, uint32_t& sectorsPerCluster,
                                             uint32_t& bytesPerSector, uint32_t& freeClusters,
                                             uint32_t& totalClusters) {
  // DWORD and uint32_t are both 32 bits wide here: the system writes the
  // counts in place.
  static_assert(sizeof(DWORD) == sizeof(uint32_t), "32-bit counts");
  return GetDiskFreeSpaceW(Wide(rootPath), reinterpret_cast<DWORD*>(&sectorsPerCluster),
                           reinterpret_cast<DWORD*>(&bytesPerSector), reinterpret_cast<DWORD*>(&freeClusters),
                           reinterpret_cast<DWORD*>(&totalClusters)) != FALSE;
}

void* SystemFunction(const char* dll, const char* name) {
  char path[MAX_PATH + 32];
  UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  path[length] = '\\';
  lstrcpyA(path + length + 1, dll);
  HMODULE module = LoadLibraryA(path);
  return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

namespace {
typedef LONG(WINAPI* TBCryptGenRandom)(void* algorithm, UCHAR* buffer, ULONG count, ULONG flags);
typedef BOOLEAN(WINAPI* TRtlGenRandom)(void* buffer, ULONG count);
constexpr ULONG BCryptUseSystemPreferredRng = 0x00000002;
}  // namespace

bool TWin32LauncherSystem::ReadRandomBytes(uint8_t* buffer, uint32_t count) {
  // The system's cryptographic generator, looked up at run time, after the
  // DLL search path was restricted, never imported: advapi32's RtlGenRandom
  // (SystemFunction036) forwards to cryptbase.dll, which is not a known DLL,
  // and an import of it would be resolved from the launcher's own folder
  // before the entry point runs. BCryptGenRandom exists from Windows Vista
  // on; RtlGenRandom, looked up the same late way, serves older systems.
  // (Vista's bcrypt lacks the system-preferred generator and refuses.)
  if (auto generate = reinterpret_cast<TBCryptGenRandom>(SystemFunction("bcrypt.dll", "BCryptGenRandom"))) {
    if (generate(nullptr, buffer, count, BCryptUseSystemPreferredRng) >= 0) return true;
  }
  if (auto generate = reinterpret_cast<TRtlGenRandom>(SystemFunction("advapi32.dll", "SystemFunction036"))) {
    return generate(buffer, count) != FALSE;
  }
  return false;
}

namespace {
typedef LONG(WINAPI* TBCryptOpenAlgorithmProvider)(void** algorithm, const wchar_t* id, const wchar_t* implementation,
                                                   ULONG flags);
typedef LONG(WINAPI* TBCryptCreateHash)(void* algorithm, void** hash, UCHAR* object, ULONG objectSize, UCHAR* secret,
                                        ULONG secretSize, ULONG flags);
typedef LONG(WINAPI* TBCryptHashData)(void* hash, const void* data, ULONG count, ULONG flags);
typedef LONG(WINAPI* TBCryptFinishHash)(void* hash, UCHAR* digest, ULONG count, ULONG flags);
}  // namespace

bool TWin32LauncherSystem::CanHashPayload() {
  // The major version in the lowest byte: 6 is Windows Vista. A program
  // without a manifest's supportedOS list is told 6.2 on later systems,
  // which is as good here.
  return LOBYTE(GetVersion()) >= 6;
}

bool TWin32LauncherSystem::HashPayload(const void* data, uint32_t count) {
  // The system's SHA-256, from bcrypt.dll loaded by its full path, as for
  // the random bytes. The algorithm and the hash stay open until the
  // process ends, which is soon: closing them would cost code, not save
  // anything.
  if (!PayloadHash) {
    void* algorithm = nullptr;
    auto open =
        reinterpret_cast<TBCryptOpenAlgorithmProvider>(SystemFunction("bcrypt.dll", "BCryptOpenAlgorithmProvider"));
    auto create = reinterpret_cast<TBCryptCreateHash>(SystemFunction("bcrypt.dll", "BCryptCreateHash"));
    if (!open || !create || open(&algorithm, L"SHA256", nullptr, 0) < 0 ||
        create(algorithm, &PayloadHash, HashObject, sizeof HashObject, nullptr, 0, 0) < 0) {
      return false;
    }
  }
  auto hash = reinterpret_cast<TBCryptHashData>(SystemFunction("bcrypt.dll", "BCryptHashData"));
  return hash && hash(PayloadHash, data, count, 0) >= 0;
}

bool TWin32LauncherSystem::FinishPayloadHash(uint8_t* digest) {
  // An empty payload was never hashed: its hash starts here.
  if (!PayloadHash && !HashPayload(digest, 0)) return false;
  auto finish = reinterpret_cast<TBCryptFinishHash>(SystemFunction("bcrypt.dll", "BCryptFinishHash"));
  return finish && finish(PayloadHash, digest, LauncherResources::HashBytes, 0) >= 0;
}

void TWin32LauncherSystem::ShowErrorBox(const char* text) {
  MessageBoxA(nullptr, text, LauncherTexts::ErrorCaption, MB_OK | MB_ICONERROR);
}

void TWin32LauncherSystem::ReportSystemError() {
  char text[512];
  SystemErrorMessage(LastError, text, sizeof text);
  ShowErrorBox(text);
}
