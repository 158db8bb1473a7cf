// What the launcher's access token says about it, for the rights of its
// private folder (the choice itself is launcher/PrivateFolderAccess.cpp).
#include <windows.h>
// After windows.h: the SID conversions.
#include <sddl.h>

#include "platform/win32/Owned.h"
#include "platform/win32/launcher/Win32LauncherSystem.h"

namespace {
// The Administrators group, S-1-5-32-544, as the system stores a SID: the
// revision, two sub-authorities, the NT authority (5), then the built-in
// domain (32) and the group (544). Written out, it needs no conversion
// from text at run time (and no memory to free).
struct TAdministratorsSid {
  BYTE Revision, SubAuthorityCount;
  SID_IDENTIFIER_AUTHORITY Authority;
  DWORD SubAuthority[2];
};
constexpr TAdministratorsSid AdministratorsSid = {
    SID_REVISION, 2, {SECURITY_NT_AUTHORITY}, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}};
}  // namespace

bool TWin32LauncherSystem::ReadTokenFacts(TTokenFacts& facts) {
  TOwned<KernelHandle> token;
  if (!OpenProcessToken(CurrentProcess(), TOKEN_QUERY, token.Receive())) return false;
  // TokenElevation exists from Windows Vista on, with integrity levels.
  // Before it, a token with the Administrators group enabled has all the
  // rights an elevated one would.
  TOKEN_ELEVATION elevation = {};
  DWORD length = 0;
  if (GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof(elevation), &length)) {
    facts.HasIntegrityLevels = true;
    facts.Elevated = elevation.TokenIsElevated != 0;
  } else {
    BOOL member = FALSE;
    if (!CheckTokenMembership(nullptr, const_cast<TAdministratorsSid*>(&AdministratorsSid), &member)) return false;
    facts.Elevated = member != FALSE;
  }
  // The user's SID in its text form; left empty when it cannot be read.
  union {
    TOKEN_USER User;
    BYTE Bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  } user;
  TOwned<LocalMemory> text;
  if (GetTokenInformation(token.Get(), TokenUser, &user, sizeof(user), &length) &&
      ConvertSidToStringSidA(user.User.User.Sid, reinterpret_cast<char**>(text.Receive())) &&
      lstrlenA(static_cast<const char*>(text.Get())) < static_cast<int>(sizeof(facts.UserSid))) {
    lstrcpyA(facts.UserSid, static_cast<const char*>(text.Get()));
  }
  return true;
}
