// The headless file system and locale: an in-memory machine for tests.
//
// Paths are looked up as Windows looks them up: a relative path is taken
// from the current folder, '/' separates like '\', "." and ".." and doubled
// separators are resolved, and names compare without regard to case (the
// ANSI case mapping). Every folder above a file or folder that was added
// exists, and so does the program's own file.
#include "platform/Files.h"

#include <map>
#include <set>
#include <vector>

#include "platform/UnicodeText.h"
#include "platform/headless/Headless.h"
#include "platform/headless/MachineReset.h"

namespace {
struct FakeFile {
  std::string Content;
  bool Readable = true;
  std::string Reason;
};

struct Machine {
  std::string ModuleFileName = "C:\\Medium\\Pelmora.exe";
  std::string CurrentDir = "C:\\";
  bool CurrentDirFails = false;
  uint16_t LangId = 0x0409;
  std::map<std::string, FakeFile> Files;  // by folded full path
  std::set<std::string> Folders;          // by folded full path
};

Machine& TheMachine() {
  static Machine machine;
  return machine;
}

// The system's texts (without their final full stop) of the errors a read
// can meet.
const char FileNotFoundText[] = "The system cannot find the file specified";
const char PathNotFoundText[] = "The system cannot find the path specified";
const char AccessDeniedText[] = "Access is denied";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A path made absolute and resolved, in the case it was written.
struct FullPath {
  std::string Text;                // "C:\\Dir\\Name", a drive root as "C:\\"
  bool EndsWithSeparator = false;  // "C:\\Dir\\": names a folder only
};

FullPath Resolve(const std::string& path) {
  const std::string& current = TheMachine().CurrentDir;
  std::string full;
  if (path.size() >= 2 && path[1] == ':') {
    full = path;  // drive-relative paths ("C:name") are taken from the root
  } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    full = path;  // a network path: \\server\share\...
  } else if (!path.empty() && IsSeparator(path[0])) {
    full = current.substr(0, 2) + path;  // rooted on the current drive
  } else {
    full = current + "\\" + path;
  }
  FullPath result;
  result.EndsWithSeparator = !path.empty() && IsSeparator(path.back());
  // The root ("C:" or "\\server\share") and the names below it.
  std::string root;
  size_t pos = 0;
  if (full.size() >= 2 && full[1] == ':') {
    root = full.substr(0, 2);
    pos = 2;
  } else {
    size_t names = 0;
    pos = 2;
    while (pos < full.size() && names < 2) {
      const size_t end = full.find_first_of("\\/", pos);
      root += "\\" + full.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      pos = end == std::string::npos ? full.size() : end + 1;
      ++names;
    }
    root = "\\" + root;
  }
  std::vector<std::string> names;
  while (pos <= full.size()) {
    size_t end = full.find_first_of("\\/", pos);
    if (end == std::string::npos) end = full.size();
    const std::string name = full.substr(pos, end - pos);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    pos = end + 1;
  }
  result.Text = root;
  for (const std::string& name : names) result.Text += "\\" + name;
  if (names.empty()) result.Text += "\\";
  return result;
}

// UTF-8, as every name of the program, in lower case by the system's case
// mapping of its characters.
std::string Folded(const std::string& text) { return Platform::FoldedText(text); }

std::string Key(const std::string& path) { return Folded(Resolve(path).Text); }

// Whether key lies below folder (both folded full paths).
bool IsBelow(const std::string& key, const std::string& folder) {
  const std::string prefix = folder.back() == '\\' ? folder : folder + "\\";
  return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0;
}

bool FolderExists(const std::string& key) {
  const Machine& m = TheMachine();
  if (m.Folders.count(key)) return true;
  if (IsBelow(Key(m.ModuleFileName), key)) return true;
  for (const auto& file : m.Files)
    if (IsBelow(file.first, key)) return true;
  for (const std::string& folder : m.Folders)
    if (IsBelow(folder, key)) return true;
  return false;
}

bool IsFile(const FullPath& path) {
  if (path.EndsWithSeparator) return false;
  const std::string key = Folded(path.Text);
  return TheMachine().Files.count(key) != 0 || key == Key(TheMachine().ModuleFileName);
}

// The folder a folded full path lies in; a root is its own.
std::string ParentOf(const std::string& key) {
  const size_t slash = key.find_last_of('\\');
  if (slash == std::string::npos || slash + 1 == key.size()) return key;
  if (slash == 2 && key[1] == ':') return key.substr(0, 3);  // "c:\\name" lies in "c:\\"
  return key.substr(0, slash);
}

// Windows-1252: ASCII letters, the Latin-1 letters (but the multiplication
// sign), and the four letters Windows places in 0x80..0x9F.
}  // namespace

namespace Platform {

std::string ModuleFileName() { return TheMachine().ModuleFileName; }

// An empty path names nothing: every call fails on it as the system's do.
bool FileExists(const std::string& path) { return !path.empty() && IsFile(Resolve(path)); }

bool ReadWholeFile(const std::string& path, std::string& data, std::string& reason) {
  if (path.empty()) {
    reason = PathNotFoundText;
    return false;
  }
  const FullPath full = Resolve(path);
  const std::string key = Folded(full.Text);
  auto it = TheMachine().Files.find(key);
  if (it == TheMachine().Files.end() || full.EndsWithSeparator) {
    if (FolderExists(key)) {
      reason = AccessDeniedText;  // a folder cannot be opened as a file
    } else if (key == Key(TheMachine().ModuleFileName) && !full.EndsWithSeparator) {
      data.clear();  // the program's own file, which no test fills
      return true;
    } else {
      reason = FolderExists(ParentOf(key)) ? FileNotFoundText : PathNotFoundText;
    }
    return false;
  }
  if (!it->second.Readable) {
    reason = it->second.Reason;
    return false;
  }
  data = it->second.Content;
  return true;
}

bool SetCurrentDir(const std::string& dir) {
  if (TheMachine().CurrentDirFails || dir.empty()) return false;
  const FullPath full = Resolve(dir);
  if (!FolderExists(Folded(full.Text))) return false;
  TheMachine().CurrentDir = full.Text;
  return true;
}

std::string GetCurrentDir() { return TheMachine().CurrentDir; }

uint32_t GetFileAttributes(const std::string& path) {
  if (path.empty()) return InvalidFileAttributes;
  const FullPath full = Resolve(path);
  if (FolderExists(Folded(full.Text))) return FileAttributeDirectory;
  if (IsFile(full)) return 0x20;  // FILE_ATTRIBUTE_ARCHIVE
  return InvalidFileAttributes;
}

uint16_t GetUserDefaultLangID() { return TheMachine().LangId; }

void Sleep(uint32_t) {}

}  // namespace Platform

namespace Headless {

void ResetFiles() { TheMachine() = Machine(); }
void SetModuleFileName(const std::string& path) { TheMachine().ModuleFileName = path; }
void SetUserDefaultLangID(uint16_t langId) { TheMachine().LangId = langId; }
void AddFile(const std::string& path, const std::string& content) {
  TheMachine().Files[Key(path)] = FakeFile{content, true, ""};
}
void AddFolder(const std::string& path) { TheMachine().Folders.insert(Key(path)); }
void AddUnreadableFile(const std::string& path, const std::string& reason) {
  TheMachine().Files[Key(path)] = FakeFile{"", false, reason};
}
void SetCurrentDirFails(bool fails) { TheMachine().CurrentDirFails = fails; }
const std::string& CurrentDir() { return TheMachine().CurrentDir; }
void SetCurrentDirValue(const std::string& dir) { TheMachine().CurrentDir = dir; }

}  // namespace Headless
