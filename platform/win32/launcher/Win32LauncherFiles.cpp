// The embedded setup program and the files the launcher creates for it.
#include <windows.h>

#include "launcher/LauncherResources.h"
#include "launcher/LauncherSettings.h"
#include "platform/win32/Owned.h"
#include "platform/win32/launcher/Win32LauncherSystem.h"

namespace {
// WriteFile is called in slices: one call for hundreds of megabytes from a
// mapped image can fail with ERROR_NO_SYSTEM_RESOURCES on network and
// older systems. The slices still go straight from the resource to the
// file, without a copy.
constexpr DWORD WriteSlice = 8u << 20;
}  // namespace

bool TWin32LauncherSystem::FindPayload(const void*& data, uint32_t& size) {
  // The lookup goes by type and name only, so any language is accepted.
  // The resource stays mapped with the image; LockResource only gives its
  // address.
  HRSRC info = FindResourceA(nullptr, LauncherResources::PayloadName, MAKEINTRESOURCEA(LauncherResources::RawDataType));
  if (!info) return Fail();
  HGLOBAL loaded = LoadResource(nullptr, info);
  if (!loaded) return Fail();
  data = LockResource(loaded);
  if (!data) return Fail();
  size = SizeofResource(nullptr, info);
  return true;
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

TWriteResult TWin32LauncherSystem::WriteNewFile(const char* path, const void* data, uint32_t size) {
  // CREATE_NEW never opens a file that is already there; no sharing while
  // the file is written.
  TOwned<FileHandle> file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    Fail();
    return TWriteResult::NotCreated;
  }
  const char* next = static_cast<const char*>(data);
  uint32_t left = size;
  bool complete = true;
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile(file.Get(), next, left < WriteSlice ? left : WriteSlice, &written, nullptr) || written == 0) {
      complete = Fail();
      break;
    }
    next += written;
    left -= written;
  }
  // Closing can report a late write error (a full disk on a delayed write).
  if (!CloseHandle(file.Release()) && complete) complete = Fail();
  return complete ? TWriteResult::Written : TWriteResult::CreatedPartly;
}

bool TWin32LauncherSystem::RemoveFile(const char* path) { return DeleteFileA(path) ? true : Fail(); }

bool TWin32LauncherSystem::RemoveFolder(const char* path) { return RemoveDirectoryA(path) ? true : Fail(); }
