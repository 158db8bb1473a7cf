#include "launcher/QuellonInstaller.h"

#include "launcher/LauncherResources.h"
#include "launcher/PayloadLocator.h"

namespace {

// A name such as "qi-3f09c2d4a17b5e68.tmp": 64 random bits, so that no
// other program can guess the folder and prepare it in advance.
constexpr const char* FolderNamePrefix = "qi-";
constexpr const char* FolderNameSuffix = ".tmp";
constexpr uint32_t FolderRandomBytes = 8;

bool AppendHex(TPathBuffer& path, const uint8_t* bytes, uint32_t count) {
  static const char digits[] = "0123456789abcdef";
  for (uint32_t i = 0; i < count; ++i) {
    if (!path.AppendChar(digits[bytes[i] >> 4]) || !path.AppendChar(digits[bytes[i] & 15])) return false;
  }
  return true;
}

// The launcher's own file as the payload search reads it.
class TOwnFile : public TFileReader {
 public:
  explicit TOwnFile(TLauncherSystem& system) : System(system) {}
  bool ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    return System.ReadOwnFile(offset, buffer, count);
  }

 private:
  TLauncherSystem& System;
};

}  // namespace

TQuellonInstaller::TQuellonInstaller(TLauncherSystem& system, const TLauncherSettings& settings)
    : System(system), Settings(settings) {}

int TQuellonInstaller::Run() {
  // A temporary folder that cannot be read or entered is not one of the
  // launcher's reported failures: it ends the run as an unhandled error
  // would, with the system's reason.
  if (!System.ReadTempFolder(TempFolder) || !System.ReadCurrentFolder(SavedFolder) ||
      !System.ChangeCurrentFolder(TempFolder.Text())) {
    System.ReportSystemError();
    return ExitFailure;
  }
  // Drive 0 is the current folder's drive, which is now the temporary
  // folder's. NaN cannot come back; -1 (unknown) counts as too little.
  if (!(GetFreeDiskBytes(0) >= MinimumFreeBytes)) {
    System.ShowErrorBox(LauncherTexts::NoSpaceMessage);
    System.ChangeCurrentFolder(SavedFolder.Text());
    return ExitFailure;
  }
  if (!System.ChangeCurrentFolder(SavedFolder.Text())) {
    System.ReportSystemError();
    return ExitFailure;
  }
  // A path too long for one more character makes every path built from it
  // too long as well, so extraction fails and reports it.
  if (!TempFolder.IsEmpty() && !TempFolder.EndsWith('\\')) TempFolder.AppendChar('\\');

  // Written before extraction: it stays written when a later step fails.
  WriteEditionIdentifier();

  if (!ExtractInstaller()) {
    RemoveExtracted();
    System.ShowErrorBox(LauncherTexts::ExtractMessage);
    return ExitFailure;
  }
  bool succeeded = RunExtractedInstaller();
  RemoveExtracted();
  if (!succeeded) {
    System.ShowErrorBox(LauncherTexts::ExecuteMessage);
    return ExitFailure;
  }
  return ExitSuccess;
}

double TQuellonInstaller::GetFreeDiskBytes(uint8_t drive) {
  char root[] = "A:\\";
  const char* rootPath = nullptr;
  if (drive > 0) {
    root[0] = static_cast<char>(64 + drive);
    rootPath = root;
  }
  uint32_t sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (!System.ReadDiskFreeSpace(rootPath, sectorsPerCluster, bytesPerSector, freeClusters, totalClusters)) return -1.0;
  uint32_t bytesPerCluster = sectorsPerCluster * bytesPerSector;
  return static_cast<double>(freeClusters) * static_cast<double>(bytesPerCluster);
}

void TQuellonInstaller::WriteEditionIdentifier() {
  TPathBuffer keyPath;
  for (const char* c = Settings.StoredKeyPath; *c != '\0'; ++c) {
    if (*c != '"' && !keyPath.AppendChar(*c)) return;
  }
  // Missing rights and every other registry error are ignored: the
  // identifier is a record for others, not a condition of the setup.
  System.WriteMachineString(keyPath.Text(), LauncherTexts::VersionValueName, Settings.EditionIdentifier);
}

bool TQuellonInstaller::ExtractInstaller() {
  // The payload's place in the launcher's own file, from its resource
  // directory; the bytes are read from the file, not from the mapped image.
  TOwnFile ownFile(System);
  uint32_t offset = 0, size = 0;
  if (!FindRawDataResource(ownFile, LauncherResources::PayloadName, offset, size)) return false;
  if (!CreateInstallerFolder()) return false;
  if (!InstallerPath.Assign(InstallerFolder.Text()) || !InstallerPath.AppendChar('\\') ||
      !InstallerPath.Append(LauncherTexts::InstallerFileName)) {
    return false;
  }
  if (System.CreateNewFile(InstallerPath.Text()) != TCreateResult::Created) return false;
  FileCreated = true;
  bool copied = CopyPayload(offset, size);
  // Closed in any case; closing can report a late write error.
  bool closed = System.CloseNewFile();
  return copied && closed;
}

bool TQuellonInstaller::CopyPayload(uint32_t offset, uint32_t size) {
  uint32_t slice = size < CopySliceBytes ? size : CopySliceBytes;
  uint8_t* buffer = System.AllocateBuffer(slice > 0 ? slice : 1);
  if (!buffer) return false;
  for (uint32_t done = 0; done < size;) {
    uint32_t count = size - done < slice ? size - done : slice;
    if (!System.ReadOwnFile(offset + done, buffer, count) || !System.WriteNewFile(buffer, count)) return false;
    done += count;
  }
  return true;
}

bool TQuellonInstaller::CreateInstallerFolder() {
  for (int attempt = 0; attempt < MaxFolderAttempts; ++attempt) {
    uint8_t random[FolderRandomBytes];
    if (!System.ReadRandomBytes(random, FolderRandomBytes)) return false;
    if (!InstallerFolder.Assign(TempFolder.Text()) || !InstallerFolder.Append(FolderNamePrefix) ||
        !AppendHex(InstallerFolder, random, FolderRandomBytes) || !InstallerFolder.Append(FolderNameSuffix)) {
      return false;
    }
    switch (System.CreatePrivateFolder(InstallerFolder.Text())) {
      case TCreateResult::Created:
        FolderCreated = true;
        return true;
      case TCreateResult::AlreadyExists:
        break;  // someone else's: leave it and draw a new name
      case TCreateResult::Failed:
        return false;
    }
  }
  return false;
}

bool TQuellonInstaller::RunExtractedInstaller() {
  // The full path in double quotes, so that spaces in the temporary
  // folder's path do not split it; no arguments follow.
  TPathBuffer commandLine;
  if (!commandLine.AppendChar('"') || !commandLine.Append(InstallerPath.Text()) || !commandLine.AppendChar('"')) {
    return false;
  }
  uint32_t exitCode = 0;
  if (!System.RunProgram(commandLine.Text(), exitCode)) return false;
  return exitCode == 0;
}

void TQuellonInstaller::RemoveExtracted() {
  // Failures are ignored: a file that is still in use (a setup program
  // that left a process running from it) cannot be removed, and neither
  // can a folder that still holds files the setup program wrote there.
  if (FileCreated) System.RemoveFile(InstallerPath.Text());
  if (FolderCreated) System.RemoveFolder(InstallerFolder.Text());
  FileCreated = false;
  FolderCreated = false;
}
