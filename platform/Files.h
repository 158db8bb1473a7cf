#pragma once
// Files, folders, the program itself and the user's locale.
#include <cstdint>
#include <string>

// windows.h, where it is included first, turns these names into macros for
// the ANSI functions; ours keep their own names.
#ifdef GetFileAttributes
#undef GetFileAttributes
#endif

namespace Platform {

// Every path here is UTF-8 and goes to the system's wide-character calls,
// so a folder named in any script works.

// Full path of the running program's file.
std::string ModuleFileName();

// True when a file (not a folder) exists at the path.
bool FileExists(const std::string& path);

// Reads the whole file. On failure returns false and fills reason with the
// system's text for the error.
bool ReadWholeFile(const std::string& path, std::string& data, std::string& reason);

bool SetCurrentDir(const std::string& dir);
std::string GetCurrentDir();

constexpr uint32_t InvalidFileAttributes = 0xFFFFFFFFu;
constexpr uint32_t FileAttributeDirectory = 0x10u;
// The file system's attributes for the path, or InvalidFileAttributes.
uint32_t GetFileAttributes(const std::string& path);

// The user's default language identifier (GetUserDefaultLangID).
uint16_t GetUserDefaultLangID();

void Sleep(uint32_t milliseconds);

}  // namespace Platform
