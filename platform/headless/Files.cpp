// The headless file system and locale: an in-memory machine for tests.
#include "platform/Files.h"

#include <map>
#include <set>

#include "platform/headless/Headless.h"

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
  std::map<std::string, FakeFile> Files;
  std::set<std::string> Folders;
};

Machine& TheMachine() {
  static Machine machine;
  return machine;
}

bool IsAbsolute(const std::string& path) {
  return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

std::string Resolve(const std::string& path) {
  if (path.empty() || IsAbsolute(path)) return path;
  const std::string& dir = TheMachine().CurrentDir;
  if (!dir.empty() && dir.back() == '\\') return dir + path;
  return dir + "\\" + path;
}

// Windows-1252: ASCII letters, the Latin-1 letters (but the multiplication
// sign), and the four letters Windows places in 0x80..0x9F.
struct Cp1252LowerTable {
  unsigned char Table[256];
  Cp1252LowerTable() {
    for (int c = 0; c < 256; ++c) Table[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) Table[c] = static_cast<unsigned char>(c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) Table[c] = static_cast<unsigned char>(c + 32);
    Table[0x8A] = 0x9A;
    Table[0x8C] = 0x9C;
    Table[0x8E] = 0x9E;
    Table[0x9F] = 0xFF;
  }
};
}  // namespace

namespace Platform {

std::string ModuleFileName() { return TheMachine().ModuleFileName; }

bool FileExists(const std::string& path) { return TheMachine().Files.count(Resolve(path)) != 0; }

bool ReadWholeFile(const std::string& path, std::string& data, std::string& reason) {
  auto it = TheMachine().Files.find(Resolve(path));
  if (it == TheMachine().Files.end()) {
    reason = "The system cannot find the file specified";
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
  if (TheMachine().CurrentDirFails) return false;
  TheMachine().CurrentDir = dir;
  return true;
}

std::string GetCurrentDir() { return TheMachine().CurrentDir; }

uint32_t GetFileAttributes(const std::string& path) {
  const std::string full = Resolve(path);
  if (TheMachine().Folders.count(full)) return FileAttributeDirectory;
  if (TheMachine().Files.count(full)) return 0x20;  // FILE_ATTRIBUTE_ARCHIVE
  return InvalidFileAttributes;
}

uint16_t GetUserDefaultLangID() { return TheMachine().LangId; }

const unsigned char* AnsiLowerCaseTable() {
  static const Cp1252LowerTable table;
  return table.Table;
}

void Sleep(uint32_t) {}

}  // namespace Platform

namespace Headless {

void ResetFiles() { TheMachine() = Machine(); }
void SetModuleFileName(const std::string& path) { TheMachine().ModuleFileName = path; }
void SetUserDefaultLangID(uint16_t langId) { TheMachine().LangId = langId; }
void AddFile(const std::string& path, const std::string& content) {
  TheMachine().Files[path] = FakeFile{content, true, ""};
}
void AddFolder(const std::string& path) { TheMachine().Folders.insert(path); }
void AddUnreadableFile(const std::string& path, const std::string& reason) {
  TheMachine().Files[path] = FakeFile{"", false, reason};
}
void SetCurrentDirFails(bool fails) { TheMachine().CurrentDirFails = fails; }
const std::string& CurrentDir() { return TheMachine().CurrentDir; }
void SetCurrentDirValue(const std::string& dir) { TheMachine().CurrentDir = dir; }

}  // namespace Headless
