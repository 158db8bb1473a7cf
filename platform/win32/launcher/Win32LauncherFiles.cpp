// The embedded setup program and the files the launcher creates for it.
#include <windows.h>
// After windows.h: the native file creation and the SDDL conversions.
#include <sddl.h>
#include <winternl.h>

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

namespace {
typedef NTSTATUS(NTAPI* TNtCreateFile)(HANDLE* handle, ACCESS_MASK access, OBJECT_ATTRIBUTES* attributes,
                                       IO_STATUS_BLOCK* status, LARGE_INTEGER* allocation, ULONG fileAttributes,
                                       ULONG share, ULONG disposition, ULONG options, void* ea, ULONG eaLength);
constexpr NTSTATUS StatusObjectNameCollision = static_cast<NTSTATUS>(0xC0000035);
}  // namespace

TCreateResult TWin32LauncherSystem::CreatePrivateFolder(const TPathChar* path, const char* securityDescriptor,
                                                        bool hold) {
  // A descriptor the system cannot take (an integrity label before Vista,
  // say) means no folder: never one with the temporary folder's rights.
  TOwned<LocalMemory> descriptor;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(
          securityDescriptor, SDDL_REVISION_1, reinterpret_cast<PSECURITY_DESCRIPTOR*>(descriptor.Receive()),
          nullptr)) {
    Fail();
    return TCreateResult::Failed;
  }
  // CreateDirectory gives no handle, and opening the folder afterwards
  // leaves a moment in which another process (of the same user, who may
  // rename anything in the temporary folder) could put a folder of its own
  // in its place. NtCreateFile creates the folder and opens it in one step;
  // the open handle, without FILE_SHARE_DELETE, keeps the folder from being
  // renamed or deleted while it exists. Its path is the native form of the
  // full path: "\??\C:\..." or "\??\UNC\server\share\...".
  auto create = reinterpret_cast<TNtCreateFile>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtCreateFile")));
  if (!create) {
    Fail();
    return TCreateResult::Failed;
  }
  wchar_t native[TPathBuffer::Capacity + 8];
  const wchar_t* from = Wide(path);
  const wchar_t* start = L"\\??\\";
  if (from[0] == '\\' && from[1] == '\\' && from[2] == '?' && from[3] == '\\') {
    from += 4;
  } else if (from[0] == '\\' && from[1] == '\\') {
    start = L"\\??\\UNC\\";
    from += 2;
  }
  lstrcpyW(native, start);
  if (lstrlenW(native) + lstrlenW(from) >= static_cast<int>(sizeof(native) / sizeof(native[0]))) {
    Fail(ERROR_FILENAME_EXCED_RANGE);
    return TCreateResult::Failed;
  }
  lstrcatW(native, from);
  UNICODE_STRING name;
  name.Buffer = native;
  name.Length = static_cast<USHORT>(lstrlenW(native) * sizeof(wchar_t));
  name.MaximumLength = name.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, descriptor.Get());
  IO_STATUS_BLOCK status;
  HANDLE folder = nullptr;
  // The handle must have an access that counts for sharing (listing, the
  // folder's form of reading): one with attribute access only does not
  // take part in the system's sharing checks and would deny nothing.
  NTSTATUS result = create(&folder, FILE_LIST_DIRECTORY | SYNCHRONIZE, &attributes, &status, nullptr,
                           FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE,
                           FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (result == StatusObjectNameCollision) return TCreateResult::AlreadyExists;
  if (result < 0) {
    Fail(ERROR_CANNOT_MAKE);
    return TCreateResult::Failed;
  }
  TOwned<KernelHandle> created(folder);
  if (hold) HeldFolder = static_cast<TOwned<KernelHandle>&&>(created);
  return TCreateResult::Created;
}

TCreateResult TWin32LauncherSystem::CreateNewFile(const TPathChar* path) {
  // CREATE_NEW never opens a file that is already there; no sharing while
  // the file is written.
  NewFile.Reset(CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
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

bool TWin32LauncherSystem::HoldFile(const TPathChar* path) {
  // Reading only, and sharing only reading: nobody can open the file for
  // writing, delete it or rename it while this handle is open, and the
  // system can still map it to start a process from it.
  HeldFile.Reset(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  return HeldFile ? true : Fail();
}

void TWin32LauncherSystem::ReleaseHeldFile() { HeldFile.Reset(); }

bool TWin32LauncherSystem::RemoveFile(const TPathChar* path) { return DeleteFileW(Wide(path)) ? true : Fail(); }

bool TWin32LauncherSystem::RemoveFolder(const TPathChar* path) {
  // Our own handle denies deletion too.
  HeldFolder.Reset();
  return RemoveDirectoryW(Wide(path)) ? true : Fail();
}
