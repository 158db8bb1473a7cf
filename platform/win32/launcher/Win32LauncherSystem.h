#pragma once
// The launcher's interface to Windows, on the Win32 API. Plain character
// buffers and no C++ runtime: the whole launcher must stay a few kilobytes.
#include "launcher/LauncherSystem.h"
#include "platform/win32/DllSearchPath.h"
#include "platform/win32/Owned.h"

class TWin32LauncherSystem : public TLauncherSystem {
 public:
  bool ReadTempFolder(TPathBuffer& folder) override;
  bool ReadCurrentFolder(TPathBuffer& folder) override;
  bool ChangeCurrentFolder(const char* folder) override;
  bool ReadDiskFreeSpace(const char* rootPath, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                         uint32_t& freeClusters, uint32_t& totalClusters) override;
  bool WriteMachineString(const char* keyPath, const char* valueName, const char* value) override;
  bool ReadOwnFile(uint32_t offset, void* buffer, uint32_t count) override;
  uint8_t* AllocateBuffer(uint32_t size) override;
  bool ReadRandomBytes(uint8_t* buffer, uint32_t count) override;
  TCreateResult CreatePrivateFolder(const char* path) override;
  TCreateResult CreateNewFile(const char* path) override;
  bool WriteNewFile(const void* data, uint32_t count) override;
  bool CloseNewFile() override;
  bool RemoveFile(const char* path) override;
  bool RemoveFolder(const char* path) override;
  bool RunProgram(const char* commandLine, uint32_t& exitCode) override;
  void ShowErrorBox(const char* text) override;
  void ReportSystemError() override;

 private:
  // Keeps GetLastError of a failed call for ReportSystemError, before later
  // calls overwrite it; returns false for the caller to pass on.
  bool Fail();
  // Like Fail, with an error code of our own.
  bool Fail(uint32_t code);

  uint32_t LastError = 0;
  // The launcher's own program file, read for the payload, and the file
  // being extracted.
  TOwned<FileHandle> OwnFile;
  TOwned<FileHandle> NewFile;
};

// A security descriptor for a folder that only the current user, the
// administrators and the system may enter, inherited by what is created in
// it. Free with LocalFree. Null when it cannot be built.
void* NewPrivateFolderSecurity();
