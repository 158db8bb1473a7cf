#include "FakeLauncherSystem.h"

#include <algorithm>
#include <cstring>

namespace {
std::string WithoutBackslash(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}
}  // namespace

TFakeLauncherSystem::TFakeLauncherSystem() {
  AddFolder("C:\\Users\\Ann\\AppData\\Local\\Temp");
  AddFolder("D:\\Medium");
}

void TFakeLauncherSystem::AddFolder(const std::string& path) {
  // Parents appear with their children, as on a real disk.
  for (std::string folder = WithoutBackslash(path); folder.size() > 3; folder = Parent(folder)) {
    Files[folder].IsFolder = true;
  }
}

void TFakeLauncherSystem::AddFile(const std::string& path, const std::string& content) {
  AddFolder(Parent(path));
  Files[path] = TEntry{false, content};
}

std::string TFakeLauncherSystem::Parent(const std::string& path) {
  size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool TFakeLauncherSystem::FolderExists(const std::string& path) const {
  std::string folder = WithoutBackslash(path);
  if (folder.size() <= 3) return true;  // a drive's root
  auto it = Files.find(folder);
  return it != Files.end() && it->second.IsFolder;
}

bool TFakeLauncherSystem::ReadTempFolder(TPathBuffer& folder) {
  Calls.push_back("ReadTempFolder");
  return !TempPathFails && folder.Assign(TempPath.c_str());
}

bool TFakeLauncherSystem::ReadCurrentFolder(TPathBuffer& folder) { return folder.Assign(CurrentFolder.c_str()); }

bool TFakeLauncherSystem::ChangeCurrentFolder(const char* folder) {
  Calls.push_back(std::string("ChangeCurrentFolder ") + folder);
  if (!FolderExists(folder)) return false;
  CurrentFolder = folder;
  return true;
}

bool TFakeLauncherSystem::ReadDiskFreeSpace(const char* rootPath, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                                            uint32_t& freeClusters, uint32_t& totalClusters) {
  Calls.push_back("ReadDiskFreeSpace");
  DiskRootsAsked.push_back(rootPath ? rootPath : "(current)");
  FolderWhenDiskAsked.push_back(CurrentFolder);
  if (DiskFails) return false;
  sectorsPerCluster = SectorsPerCluster;
  bytesPerSector = BytesPerSector;
  freeClusters = FreeClusters;
  totalClusters = TotalClusters;
  return true;
}

bool TFakeLauncherSystem::WriteMachineString(const char* keyPath, const char* valueName, const char* value) {
  Calls.push_back("WriteMachineString");
  RegistryWrites.push_back(keyPath);
  if (RegistryRefuses) return false;
  Registry[std::string(keyPath) + "|" + valueName] = value;
  return true;
}

bool TFakeLauncherSystem::FindPayload(const void*& data, uint32_t& size) {
  Calls.push_back("FindPayload");
  if (!HasPayload) return false;
  data = Payload.data();
  size = static_cast<uint32_t>(Payload.size());
  return true;
}

bool TFakeLauncherSystem::ReadRandomBytes(uint8_t* buffer, uint32_t count) {
  if (RandomFails) return false;
  if (NextDraw < RandomDraws.size()) {
    const std::vector<uint8_t>& draw = RandomDraws[NextDraw++];
    for (uint32_t i = 0; i < count; ++i) buffer[i] = i < draw.size() ? draw[i] : 0;
  } else {
    for (uint32_t i = 0; i < count; ++i) buffer[i] = Counter++;
  }
  return true;
}

TCreateResult TFakeLauncherSystem::CreatePrivateFolder(const char* path) {
  Calls.push_back(std::string("CreatePrivateFolder ") + path);
  if (Files.count(path)) return TCreateResult::AlreadyExists;
  if (FolderCreateFails || !FolderExists(Parent(path))) return TCreateResult::Failed;
  Files[path].IsFolder = true;
  return TCreateResult::Created;
}

TWriteResult TFakeLauncherSystem::WriteNewFile(const char* path, const void* data, uint32_t size) {
  Calls.push_back(std::string("WriteNewFile ") + path);
  if (Files.count(path) || !FolderExists(Parent(path)) || WriteFault == TWriteFault::CannotCreate) {
    return TWriteResult::NotCreated;
  }
  std::string content(static_cast<const char*>(data), size);
  if (WriteFault == TWriteFault::MidWrite) content.resize(size / 2);
  Files[path] = TEntry{false, content};
  return WriteFault == TWriteFault::None ? TWriteResult::Written : TWriteResult::CreatedPartly;
}

bool TFakeLauncherSystem::RemoveFile(const char* path) {
  Calls.push_back(std::string("RemoveFile ") + path);
  auto it = Files.find(path);
  if (it == Files.end() || it->second.IsFolder) return false;
  if (std::find(LockedFiles.begin(), LockedFiles.end(), path) != LockedFiles.end()) return false;
  Files.erase(it);
  return true;
}

bool TFakeLauncherSystem::RemoveFolder(const char* path) {
  Calls.push_back(std::string("RemoveFolder ") + path);
  auto it = Files.find(path);
  if (it == Files.end() || !it->second.IsFolder) return false;
  std::string prefix = std::string(path) + "\\";
  for (const auto& entry : Files) {
    if (entry.first.compare(0, prefix.size(), prefix) == 0) return false;  // not empty
  }
  Files.erase(it);
  return true;
}

bool TFakeLauncherSystem::RunProgram(const char* commandLine, uint32_t& exitCode) {
  Calls.push_back("RunProgram");
  CommandLines.push_back(commandLine);
  if (StartFails) return false;
  // The program runs from the path inside the quotes.
  std::string line = commandLine;
  std::string path =
      line.size() > 2 && line.front() == '"' && line.back() == '"' ? line.substr(1, line.size() - 2) : line;
  auto it = Files.find(path);
  InstallerExistedAtRun = it != Files.end() && !it->second.IsFolder;
  if (InstallerExistedAtRun) InstallerContentAtRun = it->second.Content;
  for (const auto& left : SetupLeavesFiles) Files[Parent(path) + "\\" + left.first] = TEntry{false, left.second};
  if (WaitFails) return false;
  exitCode = ExitCode;
  return true;
}

void TFakeLauncherSystem::ShowErrorBox(const char* text) {
  Calls.push_back("ShowErrorBox");
  ErrorBoxes.push_back(text);
}

void TFakeLauncherSystem::ReportSystemError() {
  Calls.push_back("ReportSystemError");
  ++SystemErrorReports;
}
