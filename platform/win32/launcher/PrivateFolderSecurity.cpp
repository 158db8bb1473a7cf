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

#include "platform/win32/launcher/Win32LauncherSystem.h"

namespace {
constexpr const char* AclStart = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;";
constexpr const char* AclEnd = ")";

// The current user's SID in its text form ("S-1-5-21-..."); free with
// LocalFree.
char* CurrentUserSidText() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
  union {
    TOKEN_USER User;
    BYTE Bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  } info;
  DWORD length = 0;
  BOOL ok = GetTokenInformation(token, TokenUser, &info, sizeof(info), &length);
  CloseHandle(token);
  char* text = nullptr;
  if (!ok || !ConvertSidToStringSidA(info.User.User.Sid, &text)) return nullptr;
  return text;
}
}  // namespace

void* NewPrivateFolderSecurity() {
  char* sid = CurrentUserSidText();
  if (!sid) return nullptr;
  char sddl[256];
  bool fits = lstrlenA(AclStart) + lstrlenA(sid) + lstrlenA(AclEnd) < static_cast<int>(sizeof(sddl));
  if (fits) {
    lstrcpyA(sddl, AclStart);
    lstrcatA(sddl, sid);
    lstrcatA(sddl, AclEnd);
  }
  LocalFree(sid);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!fits || !ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor, nullptr)) {
    return nullptr;
  }
  return descriptor;
}
