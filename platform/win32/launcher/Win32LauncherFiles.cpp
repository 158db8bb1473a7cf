// The embedded setup program and the files the launcher creates for it.
#include <windows.h>

#include "launcher/LauncherResources.h"
#include "launcher/LauncherSettings.h"
#include "platform/win32/Owned.h"
#include "platform/win32/launcher/Win32LauncherSystem.h"

namespace {
// WriteFile and ReadFile are called with at most this many bytes: one call
// for hundreds of megabytes can fail with ERROR_NO_SYSTEM_RESOURCES on
// network and older systems.
constexpr DWORD IoSlice = 8u << 20;
}  // namespace

bool TWin32LauncherSystem::ReadOwnFile(uint32_t offset, void* buffer, uint32_t count) {
  if (!OwnFile) {
    // The program's own path, from the wide-character call: the folder the
    // medium was copied to may hold any name.
    wchar_t path[1024];
    DWORD length = GetModuleFileNameW(nullptr, path, sizeof(path) / sizeof(path[0]));
    if (length == 0 || length >= sizeof(path) / sizeof(path[0])) return Fail(ERROR_FILENAME_EXCED_RANGE);
    OwnFile.Reset(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!OwnFile) return Fail();
  }
  LARGE_INTEGER position;
  position.QuadPart = offset;
  if (!SetFilePointerEx(OwnFile.Get(), position, nullptr, FILE_BEGIN)) return Fail();
  char* next = static_cast<char*>(buffer);
  while (count > 0) {
    DWORD got = 0;
    if (!ReadFile(OwnFile.Get(), next, count < IoSlice ? count : IoSlice, &got, nullptr)) return Fail();
    if (got == 0) return Fail(ERROR_HANDLE_EOF);  // the file ends first
    next += got;
    count -= got;
  }
  return true;
}

uint8_t* TWin32LauncherSystem::AllocateBuffer(uint32_t size) {
  // Straight from the system: the launcher has no heap of its own. The
  // pages go with the process.
  void* buffer = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!buffer) Fail();
  return static_cast<uint8_t*>(buffer);
}

TCreateResult TWin32LauncherSystem::CreatePrivateFolder(const char* path) {
  TOwned<LocalMemory> descriptor(NewPrivateFolderSecurity());
  SECURITY_ATTRIBUTES attributes = {};
  attributes.nLength = sizeof(attributes);
  attributes.lpSecurityDescriptor = descriptor.Get();
  // Without a descriptor (it could not be built) the folder inherits the
  // temporary folder's rights: still new, with an unguessable name.
  BOOL created = CreateDirectoryA(path, attributes.lpSecurityDescriptor ? &attributes : nullptr);
  DWORD error = GetLastError();
  if (created) return TCreateResult::Created;
  Fail(error);
  return error == ERROR_ALREADY_EXISTS ? TCreateResult::AlreadyExists : TCreateResult::Failed;
}

TCreateResult TWin32LauncherSystem::CreateNewFile(const char* path) {
  // CREATE_NEW never opens a file that is already there; no sharing while
  // the file is written.
  NewFile.Reset(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (NewFile) return TCreateResult::Created;
  DWORD error = GetLastError();
  Fail(error);
  return error == ERROR_FILE_EXISTS ? TCreateResult::AlreadyExists : TCreateResult::Failed;
}

bool TWin32LauncherSystem::WriteNewFile(const void* data, uint32_t count) {
  const char* next = static_cast<const char*>(data);
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(NewFile.Get(), next, count < IoSlice ? count : IoSlice, &written, nullptr) || written == 0) {
      return Fail();
    }
    next += written;
    count -= written;
  }
  return true;
}

bool TWin32LauncherSystem::CloseNewFile() { return CloseHandle(NewFile.Release()) ? true : Fail(); }

bool TWin32LauncherSystem::RemoveFile(const char* path) { return DeleteFileA(path) ? true : Fail(); }

bool TWin32LauncherSystem::RemoveFolder(const char* path) { return RemoveDirectoryA(path) ? true : Fail(); }
