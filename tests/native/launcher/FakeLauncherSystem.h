#pragma once
// An in-memory Windows for the launcher's run: a file system of folders and
// files, a registry, a disk whose free space a test sets, a payload, a
// random source, an access token, and a setup program whose start, wait and
// exit code a test chooses. Every failure the launcher must survive can be
// switched on.
//
// Paths are kept as UTF-8 strings; the launcher's UTF-16 paths are
// converted on the way in and out. Like Windows, the fake refuses plain
// paths that are too long (from 248 characters for folders, 260 for
// files) and takes long-form paths ("\\?\...") of any length, which name
// the same entries as their plain form.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "launcher/LauncherSettings.h"
#include "launcher/LauncherSystem.h"
#include "launcher/Sha256.h"

// The built-in values of the launcher under test: the key path as stored,
// with the quotes the launcher deletes, and the edition identifier.
extern const TLauncherSettings TestSettings;

std::string Utf8(const TPathChar* text);
std::u16string Utf16(const std::string& utf8);

// A minimal Windows program image (32-bit, or 64-bit with pe32Plus) whose
// resource directory holds the launcher's marker and, with hasPayload, the
// raw-data resource "AppData" with the payload's bytes; payloadOffset gets
// the payload's position in the image.
std::string LauncherImage(const std::string& payload, bool hasPayload = true, bool pe32Plus = false,
                          uint32_t* payloadOffset = nullptr);
// Where LauncherImage puts its parts, for tests that damage one.
namespace LauncherImageLayout {
// The PE signature, and the resource section's data.
constexpr uint32_t PeAt = 0x40, RawAt = 0x200;
// The one section header, after the optional header.
constexpr uint32_t SectionAt(bool pe32Plus) { return PeAt + 24 + (pe32Plus ? 240 : 224); }
}  // namespace LauncherImageLayout

class TFakeLauncherSystem : public TLauncherSystem {
 public:
  enum class TWriteFault { None, CannotCreate, MidWrite, OnClose };

  struct TEntry {
    bool IsFolder = false;
    std::string Content;
    bool operator==(const TEntry& other) const { return IsFolder == other.IsFolder && Content == other.Content; }
  };

  TFakeLauncherSystem();

  // Adds a folder or a file that was there before the launcher started.
  void AddFolder(const std::string& path);
  void AddFile(const std::string& path, const std::string& content);

  // --- What the test sets up.
  std::string TempPath = "C:\\Users\\Ann\\AppData\\Local\\Temp\\";
  bool TempPathFails = false;
  std::string CurrentFolder = "D:\\Medium";
  // A current folder must be shorter (in UTF-16 units; MAX_PATH - 1, room
  // for its backslash); 0: any length.
  uint32_t CurrentFolderLimit = 259;
  bool DiskFails = false;
  uint32_t SectorsPerCluster = 8, BytesPerSector = 512, FreeClusters = 1000000, TotalClusters = 2000000;
  bool RegistryRefuses = false;
  bool HasPayload = true;
  std::string Payload = "MZ setup program image";
  // The launcher's own program file; when empty at the first read, a
  // launcher carrying Payload and its digest (or no "AppData" without
  // HasPayload). The launcher reads it as the system loaded it
  // (MappedImage), from the first read on.
  std::string OwnFile;
  // A read that reaches this offset of the image fails (a damaged disc).
  int64_t ReadFailsAt = -1;
  bool AllocateFails = false;
  bool RandomFails = false;
  // The system has no hash at all (no bcrypt.dll).
  bool NoHash = false;
  // The system has the hash, but it fails.
  bool HashFails = false;
  // Drawn in turn; after the last one, bytes count up from 0x10.
  std::vector<std::vector<uint8_t>> RandomDraws;
  bool FolderCreateFails = false;
  TWriteFault WriteFault = TWriteFault::None;
  // The token; by default an ordinary user's on a system with integrity
  // levels.
  TTokenFacts Token;
  bool TokenFails = false;
  // The system cannot take the folder's security descriptor.
  bool SecurityRefused = false;
  bool HoldFails = false;
  bool StartFails = false;
  // CreateProcess says ERROR_ELEVATION_REQUIRED (never to an elevated
  // token).
  bool StartNeedsElevation = false;
  // ... even to an elevated token (a manifest asking for more than
  // administrator rights give, say).
  bool StillNeedsElevation = false;
  // The shell's start fails (the user refused the consent prompt).
  bool ConsentRefused = false;
  // The launcher's own file and command line.
  std::string OwnPath = "D:\\Medium\\QuellonInstaller.exe";
  std::u16string CommandLine = u"\"D:\\Medium\\QuellonInstaller.exe\"";
  // What the elevated copy of the launcher ends with.
  uint32_t ElevatedCopyExitCode = 0;
  // Folders that are links (junctions) to others: a path through one goes
  // to the target. A test may point one elsewhere at any time.
  std::map<std::string, std::string> Links;
  // The system has no call for a handle's final path (before Vista), or
  // the call fails.
  bool NoFinalPath = false;
  bool FinalPathFails = false;
  // Called once, when the payload's first bytes are written.
  std::function<void(TFakeLauncherSystem&)> WhileCopying;
  bool WaitFails = false;
  uint32_t ExitCode = 0;
  // Files the setup program leaves in its own folder (name -> content).
  std::map<std::string, std::string> SetupLeavesFiles;
  // Files that cannot be removed (in use).
  std::vector<std::string> LockedFiles;

  // --- What the launcher did.
  std::map<std::string, TEntry> Files;
  std::map<std::string, std::string> Registry;  // "key|value" -> data
  std::vector<std::string> RegistryWrites;      // key paths as written
  std::vector<std::string> DiskRootsAsked;      // "(current)" for a null root
  std::vector<std::string> FolderWhenDiskAsked;
  std::vector<std::string> CommandLines;
  std::vector<std::string> ShellStarts;      // program paths started through the shell
  std::vector<std::string> ShellParameters;  // their parameters
  std::vector<std::string> ProgramFolders;   // the current folder given to each start
  std::vector<std::string> FolderSecurity;   // descriptors of created folders
  std::string HeldFile;                      // the file held now (its real path)
  std::vector<std::string> ComparedFiles;    // what IsHeldFile found (real paths)
  std::vector<std::string> HeldFolders;      // folders held now (their real paths)
  bool FileHeldAtStart = false;              // at the successful start
  bool FolderHeldAtStart = false;
  std::string InstallerContentAtRun;
  bool InstallerExistedAtRun = false;
  std::vector<std::string> ErrorBoxes;
  int SystemErrorReports = 0;
  std::vector<std::string> Calls;     // the order of the operations
  std::vector<uint32_t> BufferSizes;  // every buffer the launcher asked for
  uint64_t BytesHashed = 0;

  // ReadTempFolder, ReadCurrentFolder, ... as TLauncherSystem declares.
  bool ReadTempFolder(TPathBuffer& folder) override;
  bool ReadCurrentFolder(TPathBuffer& folder) override;
  bool ChangeCurrentFolder(const TPathChar* folder) override;
  bool ReadDiskFreeSpace(const TPathChar* rootPath, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                         uint32_t& freeClusters, uint32_t& totalClusters) override;
  bool WriteMachineString(const char* keyPath, const char* valueName, const char* value) override;
  bool ReadOwnImage(uint32_t offset, void* buffer, uint32_t count) override;
  uint8_t* AllocateBuffer(uint32_t size) override;
  bool ReadRandomBytes(uint8_t* buffer, uint32_t count) override;
  bool CanHashPayload() override;
  bool HashPayload(const void* data, uint32_t count) override;
  bool FinishPayloadHash(uint8_t* digest) override;
  bool ReadTokenFacts(TTokenFacts& token) override;
  TCreateResult CreatePrivateFolder(const TPathChar* path, const char* securityDescriptor) override;
  bool ReadHeldFolderPath(TPathBuffer& path) override;
  TCreateResult CreateNewFile(const TPathChar* name) override;
  bool WriteNewFile(const void* data, uint32_t count) override;
  bool CloseNewFile() override;
  bool HoldFile(const TPathChar* name) override;
  bool IsHeldFile(const TPathChar* path) override;
  void ReleaseHeldFile() override;
  bool RemoveFile(const TPathChar* name) override;
  bool RemoveFolder() override;
  TStartResult StartProgram(const TPathChar* commandLine, const TPathChar* programName,
                            const TPathChar* folder) override;
  bool ReadOwnPath(TPathBuffer& path) override;
  const TPathChar* ReadCommandLine() override;
  TStartResult StartElevated(const TPathChar* programPath, const TPathChar* parameters,
                             const TPathChar* folder) override;
  // The path a path names once links are followed.
  std::string Resolve(const std::string& path) const;
  bool WaitForProgram(uint32_t& exitCode) override;
  void ShowErrorBox(const char* text) override;
  void ReportSystemError() override;

 private:
  static std::string Parent(const std::string& path);
  // The plain form of a path; false when a plain path is over the limit.
  static bool Usable(const TPathChar* path, uint32_t limit, std::string& plain);
  // A plain path as Windows normalises it: names lose their trailing dots
  // ("x." is "x"). The long form is taken as it is, and a handle's final
  // path keeps the dot.
  static std::string Normalised(const std::string& plain);
  // The file a start by this path (or a bare name, in the current folder)
  // runs, links followed; empty when the path cannot start anything.
  std::string StartPath(const TPathChar* commandPath, bool bareName) const;
  // The setup program runs from its path.
  void Started(const std::string& path);
  bool FolderExists(const std::string& path) const;
  size_t NextDraw = 0;
  std::string OwnImage;
  std::string OpenFile;  // the path CreateNewFile opened
  // The real path of the folder CreatePrivateFolder holds; empty when none.
  std::string HeldFolder;
  bool ProgramStarted = false;
  std::string RunningProgram;
  std::vector<std::vector<uint8_t>> Buffers;
  uint8_t Counter = 0x10;
  TSha256 Hash;
};
