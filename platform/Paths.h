#pragma once
// Path arithmetic on Windows paths ('\\', '/' and ':' as delimiters). Pure
// string work, no file system access.
#include <string>

namespace Paths {
// Replaces the extension (from the last '.' of the file name) with ext; a
// file name without '.' gets ext appended.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
// The folder part of the path without its trailing backslash, except that a
// drive root keeps it ("C:\\").
std::string ExtractFileDir(const std::string& path);
// The file name part of the path.
std::string ExtractFileName(const std::string& path);
}  // namespace Paths
