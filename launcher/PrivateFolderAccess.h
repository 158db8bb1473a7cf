#pragma once
// Who may enter the launcher's private folder, decided from what the
// launcher's access token says about it.
//
// An ordinary run grants full access to the system, the administrators and
// the current user, and nothing from above: the temporary folder can be
// shared (C:\Windows\Temp when the launcher runs as the system), and other
// users must not be able to put a DLL beside the setup program.
//
// An elevated run shares its user account with that user's ordinary,
// non-elevated processes, so granting the user protects nothing: any of
// those processes could replace "Installer.exe" and have it run with full
// rights. The folder then grants only the system and the administrators
// (whose group a non-elevated token holds only for denying), and carries a
// high mandatory label, so that no process below high integrity can write
// to it, change its rights or take its ownership, even as its owner.
#include <cstdint>

struct TTokenFacts {
  // The token is elevated: its elevation flag on systems with User Account
  // Control; before them, the Administrators group enabled in it.
  bool Elevated = false;
  // The system labels objects with mandatory integrity levels (Windows
  // Vista on; an older system refuses such a label).
  bool HasIntegrityLevels = false;
  // The user's SID in text form ("S-1-5-21-..."); empty when unknown.
  char UserSid[192] = "";
};

// Room for the longest descriptor PrivateFolderSecurity writes.
constexpr uint32_t SecurityDescriptorCapacity = 320;

// Writes the folder's security descriptor in the system's descriptor
// language (SDDL), protected from inheritance, its entries inherited by
// everything created in the folder. False when none can be built (the user
// is unknown, or the SID is not a SID): the folder must then not be made at
// all rather than get the temporary folder's rights.
bool PrivateFolderSecurity(const TTokenFacts& token, char* sddl, uint32_t capacity);
