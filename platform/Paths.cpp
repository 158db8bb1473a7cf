#include "platform/Paths.h"

namespace {
bool IsDelimiter(char c) { return c == '\\' || c == '/' || c == ':'; }

// Index just past the last path delimiter (0 when there is none).
size_t FileNameStart(const std::string& path) {
  size_t i = path.size();
  while (i > 0 && !IsDelimiter(path[i - 1])) --i;
  return i;
}
}  // namespace

namespace Paths {

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const size_t nameStart = FileNameStart(path);
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) return path + ext;
  return path.substr(0, dot) + ext;
}

std::string ExtractFileDir(const std::string& path) {
  size_t end = FileNameStart(path);
  // Drop the delimiter itself unless it ends a drive ("C:\", "C:").
  if (end > 0 && (path[end - 1] == '\\' || path[end - 1] == '/') && !(end >= 2 && path[end - 2] == ':')) --end;
  return path.substr(0, end);
}

std::string ExtractFileName(const std::string& path) { return path.substr(FileNameStart(path)); }

}  // namespace Paths
