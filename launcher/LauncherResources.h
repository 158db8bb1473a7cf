#pragma once
// The names of the launcher's raw-data resources, in one place for the
// launcher, its resource script, the packer and the tests. Resource names
// are found without regard to letter case and stored in capitals, which is
// how the resource compiler and the packer both write them; the payload is
// the resource the documentation calls "AppData".
#define QUELLON_PAYLOAD_RESOURCE APPDATA
// Marks a program as a launcher, so the packer refuses any other program.
#define QUELLON_MARKER_RESOURCE QUELLONLAUNCHER
// The edition identifier and the key path the packer stores in place of
// the built-in ones (launcher/LauncherSettings.h).
#define QUELLON_EDITION_RESOURCE EDITIONID
#define QUELLON_KEY_PATH_RESOURCE KEYPATH
// The SHA-256 of the payload, which the packer stores and the launcher
// compares before it starts anything.
#define QUELLON_HASH_RESOURCE PAYLOADSHA256

#ifndef RC_INVOKED
#define QUELLON_RESOURCE_TEXT2(name) #name
#define QUELLON_RESOURCE_TEXT(name) QUELLON_RESOURCE_TEXT2(name)
namespace LauncherResources {
constexpr const char* PayloadName = QUELLON_RESOURCE_TEXT(QUELLON_PAYLOAD_RESOURCE);
constexpr const char* MarkerName = QUELLON_RESOURCE_TEXT(QUELLON_MARKER_RESOURCE);
constexpr const char* EditionName = QUELLON_RESOURCE_TEXT(QUELLON_EDITION_RESOURCE);
constexpr const char* KeyPathName = QUELLON_RESOURCE_TEXT(QUELLON_KEY_PATH_RESOURCE);
constexpr const char* HashName = QUELLON_RESOURCE_TEXT(QUELLON_HASH_RESOURCE);
// The hash resource's whole data: the digest's bytes.
constexpr unsigned HashBytes = 32;
// RT_RCDATA
constexpr unsigned short RawDataType = 10;
}  // namespace LauncherResources
#endif
