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

// Full path of the running program's file.
std::string ModuleFileName();

// The program's own file, folder and configuration file may lie in a folder
// whose name the ANSI code page cannot spell (a medium copied below a
// user's folder with a Cyrillic name, say), where the ANSI calls see only
// question marks. These take and give paths in UTF-8 and use the system's
// wide-character calls. Paths written in the configuration file stay ANSI,
// as the file is, and go through the calls above and below.
std::string ModuleFileNameUtf8();
bool FileExistsUtf8(const std::string& path);
bool ReadWholeFileUtf8(const std::string& path, std::string& data, std::string& reason);
bool SetCurrentDirUtf8(const std::string& dir);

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

// 256 entries: the lower-case form of every single-byte character of the
// system's ANSI code page. Names compare equal when their folded bytes do.
const unsigned char* AnsiLowerCaseTable();

void Sleep(uint32_t milliseconds);

}  // namespace Platform
