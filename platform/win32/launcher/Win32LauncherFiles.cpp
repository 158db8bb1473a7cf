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
// WriteFile is called with at most this many bytes: one call
// for hundreds of megabytes can fail with ERROR_NO_SYSTEM_RESOURCES on
// network and older systems.
constexpr DWORD IoSlice = 8u << 20;
}  // namespace

bool TWin32LauncherSystem::ReadOwnImage(uint32_t offset, void* buffer, uint32_t count) {
  // The image the loader mapped, which stays what was started whatever
  // happens to the file at its path. Copied by ReadProcessMemory, not by
  // a plain copy: a page that cannot be read in (a damaged disc) fails the
  // call instead of raising an in-page error that would end the process.
  // The image's base is the linker's symbol for it: the same address as
  // GetModuleHandle(nullptr) gives, without a call.
  const char* base = __ImageBase;
  auto headers =
      reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  // The size of the image is where the 32-bit and 64-bit headers agree.
  // (The launcher reads in slices far below ReadProcessMemory's limits.)
  SIZE_T got = 0;
  return uint64_t{offset} + count <= headers->OptionalHeader.SizeOfImage &&
         ReadProcessMemory(CurrentProcess(), base + offset, buffer, count, &got) && got == count;
}

uint8_t* TWin32LauncherSystem::AllocateBuffer(uint32_t size) {
  // Straight from the system: the launcher has no heap of its own. The
  // pages go with the process.
  return static_cast<uint8_t*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

bool TWin32LauncherSystem::ReadOwnPath(TPathBuffer& path) {
  // The wide-character call: the folder the medium was copied to may hold
  // any name.
  wchar_t buffer[TPathBuffer::Capacity];
  DWORD length = GetModuleFileNameW(nullptr, buffer, TPathBuffer::Capacity);
  return length > 0 && length < TPathBuffer::Capacity && path.Assign(reinterpret_cast<const TPathChar*>(buffer));
}

namespace {
typedef NTSTATUS(NTAPI* TNtCreateFile)(HANDLE* handle, ACCESS_MASK access, OBJECT_ATTRIBUTES* attributes,
                                       IO_STATUS_BLOCK* status, LARGE_INTEGER* allocation, ULONG fileAttributes,
                                       ULONG share, ULONG disposition, ULONG options, void* ea, ULONG eaLength);
constexpr NTSTATUS StatusObjectNameCollision = static_cast<NTSTATUS>(0xC0000035);
constexpr NTSTATUS StatusProcedureNotFound = static_cast<NTSTATUS>(0xC000007A);

// NtCreateFile for one name, relative to the folder root when it is given
// (the name then goes through no path of the temporary folder's at all),
// otherwise a native path. Synchronous handles, as CreateFile gives.
NTSTATUS CreateNative(HANDLE* handle, HANDLE root, const wchar_t* name, ACCESS_MASK access, void* descriptor,
                      ULONG share, ULONG disposition, ULONG options) {
  auto create = reinterpret_cast<TNtCreateFile>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtCreateFile")));
  if (!create) return StatusProcedureNotFound;
  UNICODE_STRING text;
  text.Buffer = const_cast<wchar_t*>(name);
  USHORT length = 0;
  while (name[length / sizeof(wchar_t)] != 0) length += sizeof(wchar_t);
  text.Length = length;
  text.MaximumLength = text.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, root, descriptor);
  IO_STATUS_BLOCK status;
  return create(handle, access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL, share, disposition,
                options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
}

// The result of creating something new.
TCreateResult Created(NTSTATUS result) {
  return result == StatusObjectNameCollision ? TCreateResult::AlreadyExists
         : result < 0                        ? TCreateResult::Failed
                                             : TCreateResult::Created;
}
}  // namespace

TCreateResult TWin32LauncherSystem::CreatePrivateFolder(const TPathChar* path, const char* securityDescriptor) {
  // A descriptor the system cannot take (an integrity label before Vista,
  // say) means no folder: never one with the temporary folder's rights.
  TOwned<LocalMemory> descriptor;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(
          securityDescriptor, SDDL_REVISION_1, reinterpret_cast<PSECURITY_DESCRIPTOR*>(descriptor.Receive()),
          nullptr)) {
    return TCreateResult::Failed;
  }
  // CreateDirectory gives no handle, and opening the folder afterwards
  // leaves a moment in which another process (of the same user, who may
  // rename anything in the temporary folder) could put a folder of its own
  // in its place. NtCreateFile creates the folder and opens it in one step;
  // the open handle, without FILE_SHARE_DELETE, keeps the folder from being
  // renamed or deleted while it exists. Its path is the native form of the
  // full path: "\??\C:\..." or "\??\UNC\server\share\...", which is
  // the long form with "\??\" for its "\\?\".
  TPathBuffer native;
  if (!native.Assign(path) || !MakeLongPathForm(native) || !native.StartsWith("\\\\?\\") ||
      !native.Prefix("\\??\\", 4)) {
    return TCreateResult::Failed;
  }
  // The handle must have an access that counts for sharing (listing, the
  // folder's form of reading): one with attribute access only does not
  // take part in the system's sharing checks and would deny nothing.
  HANDLE folder = nullptr;
  TCreateResult result =
      Created(CreateNative(&folder, nullptr, Wide(native.Text()), FILE_LIST_DIRECTORY, descriptor.Get(),
                           FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE, FILE_DIRECTORY_FILE));
  if (result == TCreateResult::Created) HeldFolder.Reset(folder);
  return result;
}

bool TWin32LauncherSystem::ReadHeldFolderPath(TPathBuffer& path) {
  // Looked up: Windows XP has no such call (nor the split administrator
  // whose non-elevated programs this guards against).
  typedef DWORD(WINAPI * TGetFinalPathNameByHandleW)(HANDLE, wchar_t*, DWORD, DWORD);
  auto finalPath = reinterpret_cast<TGetFinalPathNameByHandleW>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW")));
  if (!finalPath) return true;
  // The normalized name with the drive letter (or UNC), in the long form.
  wchar_t buffer[TPathBuffer::Capacity];
  DWORD length = finalPath(HeldFolder.Get(), buffer, TPathBuffer::Capacity, 0);
  return length > 0 && length < TPathBuffer::Capacity && path.Assign(reinterpret_cast<const TPathChar*>(buffer));
}

TCreateResult TWin32LauncherSystem::CreateNewFile(const TPathChar* name) {
  // FILE_CREATE never opens a file that is already there; no sharing while
  // the file is written.
  HANDLE file = nullptr;
  TCreateResult result = Created(CreateNative(&file, HeldFolder.Get(), Wide(name), GENERIC_WRITE, nullptr, 0,
                                              FILE_CREATE, FILE_NON_DIRECTORY_FILE));
  if (result == TCreateResult::Created) NewFile.Reset(file);
  return result;
}
bool TWin32LauncherSystem::WriteNewFile(const void* data, uint32_t count) {
  const char* next = static_cast<const char*>(data);
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(NewFile.Get(), next, count < IoSlice ? count : IoSlice, &written, nullptr) || written == 0) {
      return false;
    }
    next += written;
    count -= written;
  }
  return true;
}

bool TWin32LauncherSystem::CloseNewFile() { return CloseHandle(NewFile.Release()) != FALSE; }

bool TWin32LauncherSystem::HoldFile(const TPathChar* name) {
  // Reading only, and sharing only reading: nobody can open the file for
  // writing, delete it or rename it while this handle is open, and the
  // system can still map it to start a process from it.
  HANDLE file = nullptr;
  if (CreateNative(&file, HeldFolder.Get(), Wide(name), GENERIC_READ, nullptr, FILE_SHARE_READ, FILE_OPEN,
                   FILE_NON_DIRECTORY_FILE) < 0) {
    return false;
  }
  HeldFile.Reset(file);
  return true;
}

bool TWin32LauncherSystem::IsHeldFile(const TPathChar* path) {
  // Opened by the path as CreateProcess opens it, normalised the same way;
  // without sharing writing or deletion, so that it stays the file
  // compared until the process exists.
  StartFile.Reset(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION start, held;
  return StartFile && GetFileInformationByHandle(StartFile.Get(), &start) &&
         GetFileInformationByHandle(HeldFile.Get(), &held) && start.dwVolumeSerialNumber == held.dwVolumeSerialNumber &&
         start.nFileIndexHigh == held.nFileIndexHigh && start.nFileIndexLow == held.nFileIndexLow;
}

void TWin32LauncherSystem::ReleaseHeldFile() {
  HeldFile.Reset();
  StartFile.Reset();
}

bool TWin32LauncherSystem::RemoveFile(const TPathChar* name) {
  // Opened for deletion when closed; a program still running from it
  // cannot be opened so, and stays.
  HANDLE file = nullptr;
  if (CreateNative(&file, HeldFolder.Get(), Wide(name), DELETE, nullptr,
                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                   FILE_NON_DIRECTORY_FILE | FILE_DELETE_ON_CLOSE) < 0) {
    return false;
  }
  return CloseHandle(file) != FALSE;
}

bool TWin32LauncherSystem::RemoveFolder() {
  // The folder is reopened through its own handle (an empty name relative
  // to it): first for its attributes only, which takes no part in sharing,
  // so that the held handle, which denies deletion, can be closed; then
  // through that one for deletion when closed. Whatever happens to paths
  // meanwhile, the folder deleted is the one this launcher made. One that
  // is not empty stays (Windows refuses to open it so).
  const ULONG all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE same = nullptr, folder = nullptr;
  NTSTATUS result = CreateNative(&same, HeldFolder.Get(), L"", FILE_READ_ATTRIBUTES, nullptr, all, FILE_OPEN, 0);
  HeldFolder.Reset();
  if (result < 0) return false;
  TOwned<KernelHandle> sameFolder(same);
  if (CreateNative(&folder, same, L"", DELETE, nullptr, all, FILE_OPEN, FILE_DELETE_ON_CLOSE) < 0) return false;
  return CloseHandle(folder) != FALSE;
}
