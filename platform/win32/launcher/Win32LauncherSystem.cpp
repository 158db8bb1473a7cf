#include "platform/win32/launcher/Win32LauncherSystem.h"

#include <windows.h>
// After windows.h: RtlGenRandom.
#include <ntsecapi.h>

#include "platform/win32/SystemError.h"

#include "launcher/LauncherSettings.h"

bool TWin32LauncherSystem::Fail() { return Fail(GetLastError()); }

bool TWin32LauncherSystem::Fail(uint32_t code) {
  LastError = code;
  return false;
}

bool TWin32LauncherSystem::ReadTempFolder(TPathBuffer& folder) {
  // GetTempPathA needs at most MAX_PATH + 1 characters and the NUL; it
  // returns the length without the NUL, or the size needed when the
  // buffer is too small, or 0.
  char buffer[MAX_PATH + 2];
  DWORD length = GetTempPathA(sizeof(buffer), buffer);
  if (length == 0) return Fail();
  if (length >= sizeof(buffer) || !folder.Assign(buffer)) return Fail(ERROR_FILENAME_EXCED_RANGE);
  return true;
}

bool TWin32LauncherSystem::ReadCurrentFolder(TPathBuffer& folder) {
  char buffer[TPathBuffer::Capacity];
  DWORD length = GetCurrentDirectoryA(sizeof(buffer), buffer);
  if (length == 0) return Fail();
  if (length >= sizeof(buffer) || !folder.Assign(buffer)) return Fail(ERROR_FILENAME_EXCED_RANGE);
  return true;
}

bool TWin32LauncherSystem::ChangeCurrentFolder(const char* folder) {
  return SetCurrentDirectoryA(folder) ? true : Fail();
}

bool TWin32LauncherSystem::ReadDiskFreeSpace(const char* rootPath, uint32_t& sectorsPerCluster,
                                             uint32_t& bytesPerSector, uint32_t& freeClusters,
                                             uint32_t& totalClusters) {
  DWORD sectors = 0, bytes = 0, free = 0, total = 0;
  if (!GetDiskFreeSpaceA(rootPath, &sectors, &bytes, &free, &total)) return Fail();
  sectorsPerCluster = sectors;
  bytesPerSector = bytes;
  freeClusters = free;
  totalClusters = total;
  return true;
}

bool TWin32LauncherSystem::ReadRandomBytes(uint8_t* buffer, uint32_t count) {
  // RtlGenRandom, exported by advapi32 as SystemFunction036 since Windows
  // XP: the system's cryptographic generator without a provider handle.
  return RtlGenRandom(buffer, count) ? true : Fail();
}

void TWin32LauncherSystem::ShowErrorBox(const char* text) {
  MessageBoxA(nullptr, text, LauncherTexts::ErrorCaption, MB_OK | MB_ICONERROR);
}

void TWin32LauncherSystem::ReportSystemError() {
  char text[512];
  SystemErrorMessage(LastError, text, sizeof text);
  ShowErrorBox(text);
}
