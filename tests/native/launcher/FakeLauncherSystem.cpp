#include "FakeLauncherSystem.h"

#include <algorithm>
#include <cstring>

#include "ProgramImage.h"

namespace {
std::string WithoutBackslash(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}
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

const TLauncherSettings TestSettings = {"SOFTWARE\\\"Quellonsoft\\Lexivane\"\\System",
                                        "Lexivane_Standard_ENU_Quellonsoft"};

std::string Utf8(const TPathChar* text) {
  std::string out;
  for (const TPathChar* c = text; *c != 0; ++c) {
    uint32_t code = *c;
    if (code >= 0xD800 && code < 0xDC00 && c[1] >= 0xDC00 && c[1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (c[1] - 0xDC00);
      ++c;
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) code = code << 6 | (utf8[i + k] & 0x3F);
    i += 1 + extra;
    if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

std::string LauncherImage(const std::string& payload, bool hasPayload, bool pe32Plus, uint32_t* payloadOffset) {
  const uint32_t peAt = LauncherImageLayout::PeAt, optionalAt = peAt + 24, optionalSize = pe32Plus ? 240 : 224;
  const uint32_t sectionAt = LauncherImageLayout::SectionAt(pe32Plus), rawAt = LauncherImageLayout::RawAt, rva = 0x1000;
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
  Put32(image, optionalAt + directories - 4, 16);
  // The resource section: root (types 3 and 10), the names of type 10
  // (the marker, then "APPDATA" when present), one language each, the data
  // entries, the names, then the data.
  std::string rsrc(0x200, '\0');
  const uint32_t typeDir = 0x20, langMarker = 0x48, langPayload = 0x60, dataMarker = 0x80, dataPayload = 0x90;
  const uint32_t nameMarker = 0xA0, namePayload = 0xC0, markerBytes = 0x100, payloadBytes = 0x120;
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
  for (uint32_t lang : {langMarker, langPayload}) {
    Put16(rsrc, lang + 14, 1);
    Put32(rsrc, lang + 16, 0);
    Put32(rsrc, lang + 20, lang == langMarker ? dataMarker : dataPayload);
  }
  const std::string marker = "QuellonInstaller launcher";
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
  rsrc.resize(payloadBytes);
  rsrc += payload;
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
  Token.HasIntegrityLevels = true;
  std::strcpy(Token.UserSid, "S-1-5-21-7-8-9-1001");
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

bool TFakeLauncherSystem::Usable(const TPathChar* path, uint32_t limit, std::string& plain) {
  std::u16string text = path;
  if (text.compare(0, 8, u"\\\\?\\UNC\\") == 0) {
    text = u"\\\\" + text.substr(8);
  } else if (text.compare(0, 4, u"\\\\?\\") == 0) {
    text = text.substr(4);
  } else if (text.size() >= limit) {
    return false;
  }
  plain = Utf8(text.c_str());
  return true;
}

std::string TFakeLauncherSystem::Normalised(const std::string& plain) {
  std::string out;
  for (size_t at = 0; at <= plain.size();) {
    size_t end = plain.find('\\', at);
    if (end == std::string::npos) end = plain.size();
    std::string name = plain.substr(at, end - at);
    while (!name.empty() && name.back() == '.') name.pop_back();
    out += name;
    if (end < plain.size()) out += '\\';
    at = end + 1;
  }
  return out;
}

bool TFakeLauncherSystem::FolderExists(const std::string& path) const {
  std::string folder = Resolve(WithoutBackslash(path));
  if (folder.size() <= 3) return true;  // a drive's root
  auto it = Files.find(folder);
  return it != Files.end() && it->second.IsFolder;
}

bool TFakeLauncherSystem::ReadTempFolder(TPathBuffer& folder) {
  Calls.push_back("ReadTempFolder");
  return !TempPathFails && folder.Assign(Utf16(TempPath).c_str());
}

bool TFakeLauncherSystem::ReadCurrentFolder(TPathBuffer& folder) { return folder.Assign(Utf16(CurrentFolder).c_str()); }

bool TFakeLauncherSystem::ChangeCurrentFolder(const TPathChar* folder) {
  std::string path = Utf8(folder);
  Calls.push_back("ChangeCurrentFolder " + path);
  // The current folder, with its backslash, stays under MAX_PATH, and
  // only in the plain form.
  if (path.compare(0, 4, "\\\\?\\") == 0 ||
      (CurrentFolderLimit > 0 && std::u16string(folder).size() >= CurrentFolderLimit)) {
    return false;
  }
  path = Normalised(path);
  if (!FolderExists(path)) return false;
  CurrentFolder = path;
  return true;
}

bool TFakeLauncherSystem::ReadDiskFreeSpace(const TPathChar* rootPath, uint32_t& sectorsPerCluster,
                                            uint32_t& bytesPerSector, uint32_t& freeClusters, uint32_t& totalClusters) {
  Calls.push_back("ReadDiskFreeSpace");
  DiskRootsAsked.push_back(rootPath ? Utf8(rootPath) : "(current)");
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

bool TFakeLauncherSystem::ReadOwnImage(uint32_t offset, void* buffer, uint32_t count) {
  if (OwnFile.empty()) {
    std::vector<TImageResource> resources = {{10, "QUELLONLAUNCHER", 0, "QuellonInstaller launcher"},
                                             {10, "PAYLOADSHA256", 0, Sha256Of(Payload)}};
    if (HasPayload) resources.push_back({10, "APPDATA", 0, Payload});
    OwnFile = ProgramImage(resources).Bytes;
  }
  if (OwnImage.empty()) OwnImage = MappedImage(OwnFile);
  uint64_t end = static_cast<uint64_t>(offset) + count;
  if (end > OwnImage.size()) return false;
  if (ReadFailsAt >= 0 && offset <= ReadFailsAt && ReadFailsAt < static_cast<int64_t>(end)) return false;
  std::memcpy(buffer, OwnImage.data() + offset, count);
  return true;
}

uint8_t* TFakeLauncherSystem::AllocateBuffer(uint32_t size) {
  BufferSizes.push_back(size);
  if (AllocateFails) return nullptr;
  Buffers.emplace_back(size);
  return Buffers.back().data();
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

bool TFakeLauncherSystem::CanHashPayload() { return !NoHash; }

bool TFakeLauncherSystem::HashPayload(const void* data, uint32_t count) {
  if (HashFails) return false;
  Hash.Add(data, count);
  BytesHashed += count;
  return true;
}

bool TFakeLauncherSystem::FinishPayloadHash(uint8_t* digest) {
  Calls.push_back("FinishPayloadHash");
  if (HashFails) return false;
  Hash.Finish(digest);
  return true;
}

bool TFakeLauncherSystem::ReadTokenFacts(TTokenFacts& token) {
  if (TokenFails) return false;
  token = Token;
  return true;
}

std::string TFakeLauncherSystem::Resolve(const std::string& path) const {
  // Links may lead to links; each step replaces the longest linked folder.
  std::string resolved = path;
  for (int step = 0; step < 8; ++step) {
    const std::pair<const std::string, std::string>* best = nullptr;
    for (const auto& link : Links) {
      bool under = resolved == link.first ||
                   (resolved.compare(0, link.first.size(), link.first) == 0 && resolved[link.first.size()] == '\\');
      if (under && (!best || link.first.size() > best->first.size())) best = &link;
    }
    if (!best) break;
    resolved = best->second + resolved.substr(best->first.size());
  }
  return resolved;
}

TCreateResult TFakeLauncherSystem::CreatePrivateFolder(const TPathChar* path, const char* securityDescriptor) {
  Calls.push_back("CreatePrivateFolder " + Utf8(path));
  std::string plain;
  if (!Usable(path, 248, plain)) return TCreateResult::Failed;
  plain = Resolve(plain);
  if (Files.count(plain)) return TCreateResult::AlreadyExists;
  if (FolderCreateFails || SecurityRefused || !FolderExists(Parent(plain))) return TCreateResult::Failed;
  Files[plain].IsFolder = true;
  FolderSecurity.push_back(securityDescriptor);
  HeldFolder = plain;
  HeldFolders.push_back(plain);
  return TCreateResult::Created;
}

bool TFakeLauncherSystem::ReadHeldFolderPath(TPathBuffer& path) {
  Calls.push_back("ReadHeldFolderPath");
  if (NoFinalPath) return true;
  if (FinalPathFails || HeldFolder.empty()) return false;
  // As Windows gives it: the long form.
  std::string final =
      HeldFolder.compare(0, 2, "\\\\") == 0 ? "\\\\?\\UNC\\" + HeldFolder.substr(2) : "\\\\?\\" + HeldFolder;
  return path.Assign(Utf16(final).c_str());
}

TCreateResult TFakeLauncherSystem::CreateNewFile(const TPathChar* name) {
  Calls.push_back("CreateNewFile " + Utf8(name));
  if (HeldFolder.empty() || !Files.count(HeldFolder)) return TCreateResult::Failed;
  std::string path = HeldFolder + "\\" + Utf8(name);
  if (Files.count(path)) return TCreateResult::AlreadyExists;
  if (WriteFault == TWriteFault::CannotCreate) return TCreateResult::Failed;
  Files[path] = TEntry{false, ""};
  OpenFile = path;
  return TCreateResult::Created;
}

bool TFakeLauncherSystem::WriteNewFile(const void* data, uint32_t count) {
  if (WhileCopying) {
    auto hook = WhileCopying;
    WhileCopying = nullptr;
    hook(*this);
  }
  std::string& content = Files.at(OpenFile).Content;
  if (WriteFault == TWriteFault::MidWrite) {
    content.append(static_cast<const char*>(data), count / 2);
    return false;
  }
  content.append(static_cast<const char*>(data), count);
  return true;
}

bool TFakeLauncherSystem::CloseNewFile() {
  Calls.push_back("CloseNewFile");
  OpenFile.clear();
  return WriteFault != TWriteFault::OnClose;
}

bool TFakeLauncherSystem::HoldFile(const TPathChar* name) {
  Calls.push_back("HoldFile " + Utf8(name));
  std::string path = HeldFolder + "\\" + Utf8(name);
  if (HoldFails || HeldFolder.empty() || !Files.count(path)) return false;
  HeldFile = path;
  return true;
}

void TFakeLauncherSystem::ReleaseHeldFile() {
  if (HeldFile.empty()) return;
  Calls.push_back("ReleaseHeldFile");
  HeldFile.clear();
}

bool TFakeLauncherSystem::RemoveFile(const TPathChar* name) {
  Calls.push_back("RemoveFile " + Utf8(name));
  std::string path = HeldFolder + "\\" + Utf8(name);
  auto it = Files.find(path);
  if (HeldFolder.empty() || it == Files.end() || it->second.IsFolder || path == HeldFile) return false;
  if (std::find(LockedFiles.begin(), LockedFiles.end(), path) != LockedFiles.end()) return false;
  Files.erase(it);
  return true;
}

bool TFakeLauncherSystem::IsHeldFile(const TPathChar* path) {
  Calls.push_back("IsHeldFile");
  std::string found = StartPath(path, std::u16string(path).find(u'\\') == std::u16string::npos);
  ComparedFiles.push_back(found);
  return !found.empty() && found == HeldFile;
}

bool TFakeLauncherSystem::RemoveFolder() {
  Calls.push_back("RemoveFolder");
  // The folder held, wherever paths lead now.
  std::string folder = HeldFolder;
  HeldFolders.erase(std::remove(HeldFolders.begin(), HeldFolders.end(), HeldFolder), HeldFolders.end());
  HeldFolder.clear();
  auto it = Files.find(folder);
  if (folder.empty() || it == Files.end() || !it->second.IsFolder) return false;
  std::string prefix = folder + "\\";
  for (const auto& entry : Files) {
    if (entry.first.compare(0, prefix.size(), prefix) == 0) return false;  // not empty
  }
  Files.erase(it);
  return true;
}

void TFakeLauncherSystem::Started(const std::string& path) {
  ProgramStarted = true;
  RunningProgram = path;
  auto it = Files.find(path);
  InstallerExistedAtRun = it != Files.end() && !it->second.IsFolder;
  if (InstallerExistedAtRun) InstallerContentAtRun = it->second.Content;
  FileHeldAtStart = !HeldFile.empty() && HeldFile == path;
  FolderHeldAtStart = std::find(HeldFolders.begin(), HeldFolders.end(), Parent(path)) != HeldFolders.end();
}

TStartResult TFakeLauncherSystem::StartProgram(const TPathChar* commandLine, const TPathChar* programName,
                                               const TPathChar* folder) {
  Calls.push_back("StartProgram");
  CommandLines.push_back(Utf8(commandLine));
  ProgramFolders.push_back(Utf8(folder));
  if (StartFails) return TStartResult::Failed;
  std::string path = programName ? StartPath(programName, true) : StartPath(commandLine, false);
  if (path.empty() || !Files.count(path)) return TStartResult::Failed;
  if (StartNeedsElevation && (!Token.Elevated || StillNeedsElevation)) return TStartResult::NeedsElevation;
  Started(path);
  return TStartResult::Started;
}

std::string TFakeLauncherSystem::StartPath(const TPathChar* commandPath, bool bareName) const {
  std::string path;
  if (bareName) {
    // A bare name, in the current folder, whatever the length of the whole.
    path = CurrentFolder + (CurrentFolder.back() == '\\' ? "" : "\\") + Utf8(commandPath);
  } else {
    // The program runs from the path (inside the quotes of a command line);
    // CreateProcess takes no program path of MAX_PATH characters or more,
    // in any form.
    std::u16string inside = commandPath;
    if (inside.size() >= 2 && inside.front() == u'"' && inside.back() == u'"') {
      inside = inside.substr(1, inside.size() - 2);
    }
    if (inside.compare(0, 4, u"\\\\?\\") == 0 || inside.size() >= 260) return "";
    path = Normalised(Utf8(inside.c_str()));
  }
  return Resolve(path);
}

bool TFakeLauncherSystem::ReadOwnPath(TPathBuffer& path) { return path.Assign(Utf16(OwnPath).c_str()); }

const TPathChar* TFakeLauncherSystem::ReadCommandLine() { return CommandLine.c_str(); }

TStartResult TFakeLauncherSystem::StartElevated(const TPathChar* programPath, const TPathChar* parameters,
                                                const TPathChar* folder) {
  Calls.push_back("StartElevated");
  ShellStarts.push_back(Utf8(programPath));
  ShellParameters.push_back(Utf8(parameters));
  ProgramFolders.push_back(Utf8(folder));
  // The shell takes no long form, and no path of MAX_PATH characters or
  // more; the launcher's own file is the one program it is asked to start.
  std::u16string path = programPath;
  std::string plain;
  if (ConsentRefused || path.compare(0, 4, u"\\\\?\\") == 0 || !Usable(programPath, 260, plain)) {
    return TStartResult::Failed;
  }
  std::string own;
  if (!Usable(Utf16(OwnPath).c_str(), 1024, own) || plain != own) return TStartResult::Failed;
  ProgramStarted = true;
  RunningProgram = plain;
  return TStartResult::Started;
}

bool TFakeLauncherSystem::WaitForProgram(uint32_t& exitCode) {
  Calls.push_back("WaitForProgram");
  if (!ProgramStarted) return false;
  ProgramStarted = false;
  if (RunningProgram == OwnPath || "\\\\?\\" + RunningProgram == OwnPath) {
    // The elevated copy: it reports its own failures.
    exitCode = ElevatedCopyExitCode;
    return true;
  }
  for (const auto& left : SetupLeavesFiles) {
    Files[Parent(RunningProgram) + "\\" + left.first] = TEntry{false, left.second};
  }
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
