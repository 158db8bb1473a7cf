#pragma once
// The launcher's interface to Windows, on the Win32 API. Plain character
// buffers and no C++ runtime: the whole launcher must stay a few kilobytes.
// Paths go to the wide-character functions unchanged (TPathChar is UTF-16,
// as wchar_t is on Windows).
#include "launcher/LauncherSystem.h"
#include "platform/win32/DllSearchPath.h"
#include "platform/win32/Owned.h"

static_assert(sizeof(wchar_t) == sizeof(TPathChar), "wide-character paths are UTF-16");

inline const wchar_t* Wide(const TPathChar* text) { return reinterpret_cast<const wchar_t*>(text); }

class TWin32LauncherSystem : public TLauncherSystem {
 public:
  bool ReadTempFolder(TPathBuffer& folder) override;
  bool ReadCurrentFolder(TPathBuffer& folder) override;
  bool ChangeCurrentFolder(const TPathChar* folder) override;
  bool ReadDiskFreeSpace(const TPathChar* rootPath, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                         uint32_t& freeClusters, uint32_t& totalClusters) override;
  bool WriteMachineString(const char* keyPath, const char* valueName, const char* value) override;
  bool ReadOwnImage(uint32_t offset, void* buffer, uint32_t count) override;
  uint8_t* AllocateBuffer(uint32_t size) override;
  bool ReadRandomBytes(uint8_t* buffer, uint32_t count) override;
  bool CanHashPayload() override;
  bool HashPayload(const void* data, uint32_t count) override;
  bool FinishPayloadHash(uint8_t* digest) override;
  bool ReadTokenFacts(TTokenFacts& token) override;
  TCreateResult CreatePrivateFolder(const TPathChar* path, const char* securityDescriptor) override;
  bool ReadHeldFolderPath(TPathBuffer& path) override;
  TCreateResult CreateNewFile(const TPathChar* name) override;
  bool WriteNewFile(const void* data, uint32_t count) override;
  bool CloseNewFile() override;
  bool HoldFile(const TPathChar* name) override;
  bool IsHeldFile(const TPathChar* path) override;
  void ReleaseHeldFile() override;
  bool RemoveFile(const TPathChar* name) override;
  bool RemoveFolder() override;
  TStartResult StartProgram(const TPathChar* commandLine, const TPathChar* programName,
                            const TPathChar* folder) override;
  bool ReadOwnPath(TPathBuffer& path) override;
  const TPathChar* ReadCommandLine() override;
  TStartResult StartElevated(const TPathChar* programPath, const TPathChar* parameters,
                             const TPathChar* folder) override;
  bool WaitForProgram(uint32_t& exitCode) override;
  void ShowErrorBox(const char* text) override;
  void ReportSystemError() override;

 private:
  // Keeps GetLastError of a failed call for ReportSystemError, before later
  // calls overwrite it; returns false for the caller to pass on.
  bool Fail();
  // Like Fail, with an error code of our own.
  bool Fail(uint32_t code);

  uint32_t LastError = 0;
  // The file being extracted, the held folder and file, the file about to start (opened by
  // its path, to compare it with the held one), and the started program.
  TOwned<KernelHandle> NewFile;
  TOwned<KernelHandle> HeldFolder;
  TOwned<KernelHandle> HeldFile;
  TOwned<FileHandle> StartFile;
  TOwned<KernelHandle> Program;
  // The payload's hash, and the memory bcrypt keeps it in: Windows Vista
  // wants it from the caller (SHA-256 needs a few hundred bytes).
  void* PayloadHash = nullptr;
  uint8_t HashObject[1024];
};

// The program's own image, from its headers on, as the linker names its
// base (of no size known to the compiler: the headers and sections follow).
extern "C" const char __ImageBase[];

// The current process's pseudo handle, which GetCurrentProcess returns
// (documented as (HANDLE)-1), without the import.
inline HANDLE CurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

// A function of a DLL loaded by its full path in the system folder, never
// from the search path; null when there is none. The library stays loaded.
void* SystemFunction(const char* dll, const char* name);
