#pragma once
// What the launcher needs of Windows, as one small interface. The run's
// decisions (QuellonInstaller.cpp) use nothing else, so native tests can
// drive every path with a fake; platform/win32/launcher implements it on the
// Win32 API. Every operation reports failure through its result; the
// launcher uses no C++ exceptions (they would add the C++ runtime, many
// times the launcher's own size, to every setup medium).
#include <cstdint>

#include "launcher/PathBuffer.h"

// The outcome of creating something that must not exist yet.
enum class TCreateResult {
  Created,        // created by this call; the launcher owns it now
  AlreadyExists,  // something of that name was there; left untouched
  Failed,         // not created for another reason
};

class TLauncherSystem {
 public:
  // The temporary folder's path (GetTempPathA). False when the call fails
  // or the path does not fit.
  virtual bool ReadTempFolder(TPathBuffer& folder) = 0;
  virtual bool ReadCurrentFolder(TPathBuffer& folder) = 0;
  virtual bool ChangeCurrentFolder(const char* folder) = 0;
  // GetDiskFreeSpaceA. A null root path means the current folder's drive.
  virtual bool ReadDiskFreeSpace(const char* rootPath, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                                 uint32_t& freeClusters, uint32_t& totalClusters) = 0;
  // Opens (creating it and missing parents) the key under
  // HKEY_LOCAL_MACHINE with full access and writes a REG_SZ value.
  virtual bool WriteMachineString(const char* keyPath, const char* valueName, const char* value) = 0;
  // Reads exactly count bytes at offset of the launcher's own program file
  // (opened for reading on first use), with ordinary file reads. False on a
  // read error or when the file ends first.
  virtual bool ReadOwnFile(uint32_t offset, void* buffer, uint32_t count) = 0;
  // A buffer of size bytes for the run, released when the program ends;
  // null when there is no memory.
  virtual uint8_t* AllocateBuffer(uint32_t size) = 0;
  // Bytes from the system's cryptographic random source.
  virtual bool ReadRandomBytes(uint8_t* buffer, uint32_t count) = 0;
  // Creates a folder that only the current user, the administrators and
  // the system can enter. Never reuses an existing folder.
  virtual TCreateResult CreatePrivateFolder(const char* path) = 0;
  // Creates a new file (never replacing one) and keeps it open for
  // writing; one at a time.
  virtual TCreateResult CreateNewFile(const char* path) = 0;
  // Appends the bytes to the file that CreateNewFile opened.
  virtual bool WriteNewFile(const void* data, uint32_t count) = 0;
  // Closes it; false when closing reports a late write error (a full disk
  // on a delayed write).
  virtual bool CloseNewFile() = 0;
  virtual bool RemoveFile(const char* path) = 0;
  // Removes an empty folder.
  virtual bool RemoveFolder(const char* path) = 0;
  // Starts the command line (no arguments of its own, the launcher's
  // environment and current folder) and waits without a time limit for the
  // program to end. False when it cannot be started or the wait fails;
  // otherwise exitCode holds the program's exit code.
  virtual bool RunProgram(const char* commandLine, uint32_t& exitCode) = 0;
  // A message box without owner, with an OK button and the error icon.
  virtual void ShowErrorBox(const char* text) = 0;
  // Reports the failure of the last operation with the system's text for
  // its error, as an unhandled error would be reported.
  virtual void ReportSystemError() = 0;

 protected:
  // Not deleted through this interface; implementations live on the stack.
  ~TLauncherSystem() = default;
};
