#pragma once
// The launcher's interface to Windows, on the Win32 API. Plain character
// buffers and no C++ runtime: the whole launcher must stay a few kilobytes.
// Paths go to the wide-character functions unchanged (TPathChar is UTF-16,
// as wchar_t is on Windows).
//
// It has the operations of TLauncherSystem (launcher/LauncherSystem.h, which
// describes each), as plain member functions: the program runs the launcher
// on this class itself (TQuellonInstallerOn<TWin32LauncherSystem>), so each
// call is a direct one that the optimiser may build into its caller. A test
// that changes some of them derives from this class and runs the launcher
// on its own class the same way.
#include "launcher/LauncherSystem.h"
#include "platform/win32/DllSearchPath.h"
#include "platform/win32/Owned.h"

static_assert(sizeof(wchar_t) == sizeof(TPathChar), "wide-character paths are UTF-16");

inline const wchar_t* Wide(const TPathChar* text) { return reinterpret_cast<const wchar_t*>(text); }

class TWin32LauncherSystem {
 public:
  bool ReadTempFolder(TPathBuffer& folder);
  bool ReadCurrentFolder(TPathBuffer& folder);
  bool ChangeCurrentFolder(const TPathChar* folder);
  bool ReadDiskFreeSpace(const TPathChar* rootPath, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                         uint32_t& freeClusters, uint32_t& totalClusters);
  bool WriteMachineString(const char* keyPath, const char* valueName, const char* value);
  bool ReadOwnImage(uint32_t offset, void* buffer, uint32_t count);
  uint8_t* AllocateBuffer(uint32_t size);
  bool ReadRandomBytes(uint8_t* buffer, uint32_t count);
  bool CanHashPayload();
  bool HashPayload(const void* data, uint32_t count);
  bool FinishPayloadHash(uint8_t* digest);
  bool ReadTokenFacts(TTokenFacts& token);
  TCreateResult CreatePrivateFolder(const TPathChar* path, const char* securityDescriptor);
  bool ReadHeldFolderPath(TPathBuffer& path);
  TCreateResult CreateNewFile(const TPathChar* name);
  bool WriteNewFile(const void* data, uint32_t count);
  bool CloseNewFile();
  bool HoldFile(const TPathChar* name);
  bool IsHeldFile(const TPathChar* path);
  void ReleaseHeldFile();
  bool RemoveFile(const TPathChar* name);
  bool RemoveFolder();
  TStartResult StartProgram(const TPathChar* commandLine, const TPathChar* programName, const TPathChar* folder);
  bool ReadOwnPath(TPathBuffer& path);
  const TPathChar* ReadCommandLine();
  TStartResult StartElevated(const TPathChar* programPath, const TPathChar* parameters, const TPathChar* folder);
  bool WaitForProgram(uint32_t& exitCode);
  void ShowErrorBox(const char* text);
  void ReportSystemError();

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
