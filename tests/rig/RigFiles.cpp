// Paths of the programs under test, scratch folders, files and the
// environment the started programs inherit.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/rig/Rig.h"

namespace Rig {

namespace {
// Locates the programs under test from the running test's own path, and gives tests files and
// folders that do not outlive them. A ScratchFolder empties its path on construction and removes
// it on destruction; ScratchMedium does the same under a common root with a name of its own. File
// helpers report trouble as non-fatal test failures at the caller's line, so a test runs on after
// one. ScopedEnvironment changes this process's variables, which child processes inherit by
// default, and puts them back when it ends.
const char ScratchRoot[] = "C:\\pelmora-e2e";

std::string SystemError(DWORD code) { return "error " + std::to_string(code); }
}  // namespace

std::string WindowsPath(const std::string& unixPath) {
  // Expects an absolute path: "/home/a" becomes "Z:\home\a", Z: being the drive Wine maps to the
  // Unix root by default.
  std::string out = "Z:" + unixPath;
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string BuildDir() {
  char path[MAX_PATH * 2] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  // Every test program lies below <build>\tests\, as deep as its folder in
  // the sources: the build is what comes before the last "\tests\".
  const std::string dir = path;
  // "C:\b\tests\rig\x.exe" gives "C:\b". Without "\tests\" in the path, rfind yields npos and the
  // whole path comes back.
  return dir.substr(0, dir.rfind("\\tests\\"));
}

#ifdef PELMORA_MENU_PROGRAM_UNDER_TEST
std::string PelmoraExe() { return WindowsPath(PELMORA_MENU_PROGRAM_UNDER_TEST); }
#else
std::string PelmoraExe() { return BuildDir() + "\\programs\\Pelmora.exe"; }
#endif
std::string PelmoraTestBuildExe() { return BuildDir() + "\\tests\\programs\\PelmoraTestBuild.exe"; }
std::string TestProgram(const std::string& name) { return BuildDir() + "\\tests\\programs\\" + name + ".exe"; }

std::string TempFolder() {
  char folder[MAX_PATH + 1] = {};
  GetTempPathA(sizeof folder, folder);
  std::string path = folder;
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

// True for folders as well as files; MakeDir relies on that.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadWholeFile(const std::string& path) {
  // Sharing everything lets this open a file that another process still holds open for writing.
  TOwned<FileHandle> file(CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string content;
  // A file that cannot be opened reads as empty, so callers needing the difference must ask
  // FileExists.
  if (!file) return content;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
  return content;
}

void WriteWholeFile(const std::string& path, const std::string& content, Here at) {
  TOwned<FileHandle> file(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (!file || !::WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
      written != content.size())
    ADD_FAILURE_AT(at.File, at.Line) << "cannot write " << path << ": " << SystemError(GetLastError());
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '\\') pattern += '\\';
  WIN32_FIND_DATAA data;
  TOwned<FindHandle> find(FindFirstFileA((pattern + "*").c_str(), &data));
  if (!find) return names;
  do {
    const std::string name = data.cFileName;
    // RemoveTree recurses into every name returned here; "." and ".." would lead it back into the
    // same folder and up into its parent.
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(find.Get(), &data));
  return names;
}

void RemoveTree(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    std::string folder = path;
    if (folder.back() != '\\') folder += '\\';
    // The list of names is complete before the first deletion, so deleting cannot disturb the
    // search. The children go first because RemoveDirectoryA only removes an empty folder.
    for (const std::string& name : FolderEntries(folder)) RemoveTree(folder + name);
    RemoveDirectoryA(path.c_str());
  } else {
    // DeleteFileA refuses a read-only file, so the attribute is cleared first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
  }
}

std::map<std::string, std::string> ReadRecord(const std::string& path) {
  std::map<std::string, std::string> record;
  const std::string content = ReadWholeFile(path);
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    // The last line may lack its line feed; start then passes the end and the loop stops.
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t equals = line.find('=');
    // Splits at the first equals sign: "a=b=c" stores "b=c" under "a". Lines without one are
    // skipped, and a repeated key keeps its last value.
    if (equals != std::string::npos) record[line.substr(0, equals)] = line.substr(equals + 1);
    start = end + 1;
  }
  return record;
}

ScratchFolder::ScratchFolder(const std::string& path, Here at) : FDir(path) {
  RemoveTree(FDir);
  // Creates only the last level, so the parent must exist already.
  if (!CreateDirectoryA(FDir.c_str(), nullptr))
    ADD_FAILURE_AT(at.File, at.Line) << "cannot create " << FDir << ": " << SystemError(GetLastError());
}

ScratchFolder::~ScratchFolder() { RemoveTree(FDir); }

std::string ScratchFolder::AddProgram(const std::string& source, const std::string& fileName, Here at) {
  const std::string target = Path(fileName);
  if (!CopyFileA(source.c_str(), target.c_str(), FALSE))
    ADD_FAILURE_AT(at.File, at.Line) << "cannot copy " << source << " to " << target << ": "
                                     << SystemError(GetLastError());
  return target;
}

void ScratchFolder::WriteFile(const std::string& relative, const std::string& content, Here at) {
  WriteWholeFile(Path(relative), content, at);
}

std::string ScratchFolder::ReadFile(const std::string& relative) const { return ReadWholeFile(Path(relative)); }

bool ScratchFolder::Exists(const std::string& relative) const { return FileExists(Path(relative)); }

std::string ScratchFolder::MakeDir(const std::string& relative, Here at) {
  const std::string path = Path(relative);
  // A folder that is already there is accepted.
  if (!CreateDirectoryA(path.c_str(), nullptr) && !FileExists(path))
    ADD_FAILURE_AT(at.File, at.Line) << "cannot create " << path << ": " << SystemError(GetLastError());
  return path;
}

namespace {
std::string MediumPath(const std::string& name) {
  // Fails harmlessly when the root exists; any other failure surfaces when ScratchFolder creates
  // its folder below it.
  CreateDirectoryA(ScratchRoot, nullptr);
  return std::string(ScratchRoot) + "\\" + name + " " + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(GetTickCount());
}
}  // namespace

ScratchMedium::ScratchMedium(const std::string& name, Here at) : ScratchFolder(MediumPath(name), at) {}

void ScopedEnvironment::Set(const std::string& name, const std::string& value) {
  // With no buffer the length includes the terminating null: "abc" gives 4, an empty variable 1, a
  // missing one 0. The second call returns 3, and resize drops the null.
  const DWORD length = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  std::string old(length, '\0');
  if (length > 0) old.resize(GetEnvironmentVariableA(name.c_str(), &old[0], length));
  FSaved.push_back({name, length > 0, old});
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
  // Newest first: if a name was set twice, its oldest saved value is restored last and wins. A
  // null value deletes a variable that did not exist before.
  for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it)
    SetEnvironmentVariableA(it->Name.c_str(), it->Existed ? it->Value.c_str() : nullptr);
}

}  // namespace Rig
