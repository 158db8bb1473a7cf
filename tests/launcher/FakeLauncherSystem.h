#pragma once
// An in-memory Windows for the launcher's run: a file system of folders and
// files, a registry, a disk whose free space a test sets, a payload, a
// random source, and a setup program whose start, wait and exit code a test
// chooses. Every failure the launcher must survive can be switched on.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "launcher/LauncherSystem.h"

// A minimal Windows program image (32-bit, or 64-bit with pe32Plus) whose
// resource directory holds the launcher's marker and, with hasPayload, the
// raw-data resource "AppData" with the payload's bytes; payloadOffset gets
// the payload's position in the image.
std::string LauncherImage(const std::string& payload, bool hasPayload = true, bool pe32Plus = false,
                          uint32_t* payloadOffset = nullptr);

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
  bool DiskFails = false;
  uint32_t SectorsPerCluster = 8, BytesPerSector = 512, FreeClusters = 1000000, TotalClusters = 2000000;
  bool RegistryRefuses = false;
  bool HasPayload = true;
  std::string Payload = "MZ setup program image";
  // The launcher's own program file; when empty at the first read, a
  // launcher image carrying Payload (or no "AppData" without HasPayload).
  std::string OwnFile;
  // A read that reaches this offset of the own file fails (a damaged disc).
  int64_t ReadFailsAt = -1;
  bool AllocateFails = false;
  bool RandomFails = false;
  // Drawn in turn; after the last one, bytes count up from 0x10.
  std::vector<std::vector<uint8_t>> RandomDraws;
  bool FolderCreateFails = false;
  TWriteFault WriteFault = TWriteFault::None;
  bool StartFails = false;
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
  std::string InstallerContentAtRun;
  bool InstallerExistedAtRun = false;
  std::vector<std::string> ErrorBoxes;
  int SystemErrorReports = 0;
  std::vector<std::string> Calls;     // the order of the operations
  std::vector<uint32_t> BufferSizes;  // every buffer the launcher asked for

  // ReadTempFolder, ReadCurrentFolder, ... as TLauncherSystem declares.
  bool ReadTempFolder(TPathBuffer& folder) override;
  bool ReadCurrentFolder(TPathBuffer& folder) override;
  bool ChangeCurrentFolder(const char* folder) override;
  bool ReadDiskFreeSpace(const char* rootPath, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                         uint32_t& freeClusters, uint32_t& totalClusters) override;
  bool WriteMachineString(const char* keyPath, const char* valueName, const char* value) override;
  bool ReadOwnFile(uint32_t offset, void* buffer, uint32_t count) override;
  uint8_t* AllocateBuffer(uint32_t size) override;
  bool ReadRandomBytes(uint8_t* buffer, uint32_t count) override;
  TCreateResult CreatePrivateFolder(const char* path) override;
  TCreateResult CreateNewFile(const char* path) override;
  bool WriteNewFile(const void* data, uint32_t count) override;
  bool CloseNewFile() override;
  bool RemoveFile(const char* path) override;
  bool RemoveFolder(const char* path) override;
  bool RunProgram(const char* commandLine, uint32_t& exitCode) override;
  void ShowErrorBox(const char* text) override;
  void ReportSystemError() override;

 private:
  static std::string Parent(const std::string& path);
  bool FolderExists(const std::string& path) const;
  size_t NextDraw = 0;
  std::string OpenFile;  // the path CreateNewFile opened
  std::vector<std::vector<uint8_t>> Buffers;
  uint8_t Counter = 0x10;
};
