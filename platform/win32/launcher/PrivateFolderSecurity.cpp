// The rights of the launcher's private folder. The temporary folder can be
// shared (C:\Windows\Temp when the launcher runs as the system, or a
// temporary folder set to a common place), and a folder created there would
// inherit rights that let other users add files to it: a DLL placed beside
// the extracted setup program would be loaded by it, with the rights of the
// person installing. The folder therefore gets its own protected list:
// full access for the system, the administrators and the current user,
// inherited by files and folders created in it, and nothing from above.
#include <windows.h>
// After windows.h: the SDDL conversions.
#include <sddl.h>

#include "platform/win32/Owned.h"
#include "platform/win32/launcher/Win32LauncherSystem.h"

namespace {
constexpr const char* AclStart = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;";
constexpr const char* AclEnd = ")";

// The current user's SID in its text form ("S-1-5-21-...").
TOwned<LocalMemory> CurrentUserSidText() {
  TOwned<KernelHandle> token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive())) return TOwned<LocalMemory>();
  union {
    TOKEN_USER User;
    BYTE Bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  } info;
  DWORD length = 0;
  char* text = nullptr;
  if (!GetTokenInformation(token.Get(), TokenUser, &info, sizeof(info), &length) ||
      !ConvertSidToStringSidA(info.User.User.Sid, &text))
    return TOwned<LocalMemory>();
  return TOwned<LocalMemory>(text);
}
}  // namespace

void* NewPrivateFolderSecurity() {
  TOwned<LocalMemory> sidText = CurrentUserSidText();
  if (!sidText) return nullptr;
  const char* sid = static_cast<const char*>(sidText.Get());
  char sddl[256];
  bool fits = lstrlenA(AclStart) + lstrlenA(sid) + lstrlenA(AclEnd) < static_cast<int>(sizeof(sddl));
  if (fits) {
    lstrcpyA(sddl, AclStart);
    lstrcatA(sddl, sid);
    lstrcatA(sddl, AclEnd);
  }
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!fits || !ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor, nullptr)) {
    return nullptr;
  }
  return descriptor;
}
