/*
 * Builds a tiny launcher program image in memory and plays the operating system around it, so that
 * a launcher run can be driven and watched without touching a real disk or registry. Folders and
 * files share one map keyed by full path, which the create, write, remove and run operations
 * change and the existence checks read. Many operations log themselves in Calls before any failure
 * switch is looked at, so refused attempts show up too. A new file goes through CreateNewFile,
 * WriteNewFile and CloseNewFile in that order, with OpenFile carrying its path between them.
 */
#include "FakeLauncherSystem.h"

#include <algorithm>
#include <cstring>

namespace {
// Stops at three characters so that a root such as "C:\" keeps its backslash.
std::string WithoutBackslash(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}
// Stores the low byte first and grows the string with zeros when the field lies past its end.
void Put16(std::string& image, size_t at, uint32_t value) {
  if (image.size() < at + 2) image.resize(at + 2);
  image[at] = static_cast<char>(value & 0xFF);
  image[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}
void Put32(std::string& image, size_t at, uint32_t value) {
  Put16(image, at, value & 0xFFFF);
  Put16(image, at + 2, value >> 16);
}
}  // namespace

// The headers fill the first 0x200 bytes and the resource section follows. Inside that section
// every structure has a fixed offset, so a longer name or marker text would run into its
// neighbour: the 15 letters of "QUELLONLAUNCHER" take 2 + 30 bytes from 0xA0 and end exactly at
// 0xC0, where the next name starts.
std::string LauncherImage(const std::string& payload, bool hasPayload, bool pe32Plus, uint32_t* payloadOffset) {
  const uint32_t peAt = 0x40, optionalAt = peAt + 24, optionalSize = pe32Plus ? 240 : 224;
  const uint32_t sectionAt = optionalAt + optionalSize, rawAt = 0x200, rva = 0x1000;
  std::string image(rawAt, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  Put32(image, 0x3C, peAt);
  image.replace(peAt, 4, std::string("PE\0\0", 4));
  Put16(image, peAt + 4, pe32Plus ? 0x8664 : 0x14C);
  Put16(image, peAt + 6, 1);  // one section
  Put16(image, peAt + 20, optionalSize);
  Put16(image, optionalAt, pe32Plus ? 0x20B : 0x10B);
  const uint32_t directories = pe32Plus ? 112 : 96;
  // The directory count sits in the four bytes before the directory table, at 92 or 108 in the
  // optional header.
  Put32(image, optionalAt + directories - 4, 16);
  // The resource section: root (types 3 and 10), the names of type 10
  // (the marker, then "APPDATA" when present), one language each, the data
  // entries, the names, then the data.
  std::string rsrc(0x200, '\0');
  const uint32_t typeDir = 0x20, langMarker = 0x48, langPayload = 0x60, dataMarker = 0x80, dataPayload = 0x90;
  const uint32_t nameMarker = 0xA0, namePayload = 0xC0, markerBytes = 0x100, payloadBytes = 0x120;
  // A resource directory counts its named entries at offset 12 and its numbered ones at 14; the
  // entries start at 16, eight bytes each. The high bit marks an offset as leading to a name or a
  // further directory.
  Put16(rsrc, 14, 2);
  Put32(rsrc, 16, 3);
  Put32(rsrc, 20, 0x80000000u | 0xE0);  // an icon type with an empty directory
  Put32(rsrc, 24, 10);
  Put32(rsrc, 28, 0x80000000u | typeDir);
  Put16(rsrc, typeDir + 12, hasPayload ? 2 : 1);
  Put32(rsrc, typeDir + 16, 0x80000000u | nameMarker);
  Put32(rsrc, typeDir + 20, 0x80000000u | langMarker);
  Put32(rsrc, typeDir + 24, 0x80000000u | namePayload);
  Put32(rsrc, typeDir + 28, 0x80000000u | langPayload);
  // Both language directories are written in any case; without a payload the second is
  // unreachable, because the name count above is 1.
  for (uint32_t lang : {langMarker, langPayload}) {
    Put16(rsrc, lang + 14, 1);
    Put32(rsrc, lang + 16, 0);
    Put32(rsrc, lang + 20, lang == langMarker ? dataMarker : dataPayload);
  }
  const std::string marker = "QuellonInstaller launcher";
  // Data entries hold addresses in the loaded image, not file offsets: the marker is at 0x1000 +
  // 0x100, which the section header maps to 0x200 + 0x100 in the file.
  Put32(rsrc, dataMarker, rva + markerBytes);
  Put32(rsrc, dataMarker + 4, static_cast<uint32_t>(marker.size()));
  Put32(rsrc, dataPayload, rva + payloadBytes);
  Put32(rsrc, dataPayload + 4, static_cast<uint32_t>(payload.size()));
  const std::pair<uint32_t, std::string> names[] = {{nameMarker, "QUELLONLAUNCHER"}, {namePayload, "APPDATA"}};
  for (const auto& name : names) {
    Put16(rsrc, name.first, static_cast<uint32_t>(name.second.size()));
    for (size_t i = 0; i < name.second.size(); ++i) {
      Put16(rsrc, name.first + 2 + 2 * i, static_cast<unsigned char>(name.second[i]));
    }
  }
  rsrc.replace(markerBytes, marker.size(), marker);
  // Cuts the 0x200-byte block back to 0x120, so that appending puts the payload exactly where its
  // data entry points, at file offset 0x320.
  rsrc.resize(payloadBytes);
  rsrc += payload;
  // The resource directory is the third in the table, hence 16 bytes in.
  Put32(image, optionalAt + directories + 16, rva);
  Put32(image, optionalAt + directories + 20, static_cast<uint32_t>(rsrc.size()));
  image.replace(sectionAt, 5, ".rsrc");
  Put32(image, sectionAt + 8, static_cast<uint32_t>(rsrc.size()));
  Put32(image, sectionAt + 12, rva);
  Put32(image, sectionAt + 16, static_cast<uint32_t>(rsrc.size()));
  Put32(image, sectionAt + 20, rawAt);
  image.resize(rawAt);
  if (payloadOffset) *payloadOffset = rawAt + payloadBytes;
  return image + rsrc;
}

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

// "C:\Users" gives "C:", short enough to end AddFolder's loop; a path without a backslash gives an
// empty string.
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
  // Noted before the failure switch, so a test can see which root was asked for even when the
  // query fails.
  DiskRootsAsked.push_back(rootPath ? rootPath : "(current)");
  FolderWhenDiskAsked.push_back(CurrentFolder);
  if (DiskFails) return false;
  // The default values give 8 * 512 * 1000000 = 4096000000 free bytes, just below what 32 bits can
  // hold.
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

bool TFakeLauncherSystem::ReadOwnFile(uint32_t offset, void* buffer, uint32_t count) {
  // Built at the first read, so a test may set Payload and HasPayload after construction; later
  // changes to them have no effect.
  if (OwnFile.empty()) OwnFile = LauncherImage(Payload, HasPayload);
  // Added in 64 bits, since offset + count could wrap round in 32 and pass the size check.
  uint64_t end = static_cast<uint64_t>(offset) + count;
  if (end > OwnFile.size()) return false;
  // With ReadFailsAt at 100, ten bytes from 90 still succeed and eleven fail.
  if (ReadFailsAt >= 0 && offset <= ReadFailsAt && ReadFailsAt < static_cast<int64_t>(end)) return false;
  std::memcpy(buffer, OwnFile.data() + offset, count);
  return true;
}

uint8_t* TFakeLauncherSystem::AllocateBuffer(uint32_t size) {
  BufferSizes.push_back(size);
  if (AllocateFails) return nullptr;
  // Growing the outer vector moves the inner ones without moving their bytes, so pointers handed
  // out earlier stay valid for the life of this object.
  Buffers.emplace_back(size);
  return Buffers.back().data();
}

bool TFakeLauncherSystem::ReadRandomBytes(uint8_t* buffer, uint32_t count) {
  if (RandomFails) return false;
  if (NextDraw < RandomDraws.size()) {
    const std::vector<uint8_t>& draw = RandomDraws[NextDraw++];
    // A draw shorter than the request is filled up with zeros, a longer one is cut; either way it
    // is used up.
    for (uint32_t i = 0; i < count; ++i) buffer[i] = i < draw.size() ? draw[i] : 0;
  } else {
    for (uint32_t i = 0; i < count; ++i) buffer[i] = Counter++;
  }
  return true;
}

TCreateResult TFakeLauncherSystem::CreatePrivateFolder(const char* path) {
  Calls.push_back(std::string("CreatePrivateFolder ") + path);
  // An existing path is reported before the failure switch is considered, so a name collision can
  // be tested together with a failing creation.
  if (Files.count(path)) return TCreateResult::AlreadyExists;
  if (FolderCreateFails || !FolderExists(Parent(path))) return TCreateResult::Failed;
  Files[path].IsFolder = true;
  return TCreateResult::Created;
}

TCreateResult TFakeLauncherSystem::CreateNewFile(const char* path) {
  Calls.push_back(std::string("CreateNewFile ") + path);
  if (Files.count(path)) return TCreateResult::AlreadyExists;
  if (!FolderExists(Parent(path)) || WriteFault == TWriteFault::CannotCreate) return TCreateResult::Failed;
  Files[path] = TEntry{false, ""};
  OpenFile = path;
  return TCreateResult::Created;
}

bool TFakeLauncherSystem::WriteNewFile(const void* data, uint32_t count) {
  // Needs a successful CreateNewFile first: at() throws when the path is not in the map.
  std::string& content = Files.at(OpenFile).Content;
  if (WriteFault == TWriteFault::MidWrite) {
    // Half the bytes stay in the file, 4 of 9 for example, leaving a partial file to be cleaned
    // up.
    content.append(static_cast<const char*>(data), count / 2);
    return false;
  }
  content.append(static_cast<const char*>(data), count);
  return true;
}

bool TFakeLauncherSystem::CloseNewFile() {
  Calls.push_back("CloseNewFile");
  // Forgotten even when closing reports failure; the file and its content remain in Files.
  OpenFile.clear();
  return WriteFault != TWriteFault::OnClose;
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
  // The added backslash keeps "C:\Temp1" from counting as content of "C:\Temp".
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
  // Copied now because the launcher may remove the file before a test looks at it.
  if (InstallerExistedAtRun) InstallerContentAtRun = it->second.Content;
  // Left behind before the wait can fail, so these files are there in both outcomes and make
  // RemoveFolder refuse the folder until they are gone.
  for (const auto& left : SetupLeavesFiles) Files[Parent(path) + "\\" + left.first] = TEntry{false, left.second};
  // exitCode is not written on this path.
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
