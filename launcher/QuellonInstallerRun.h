#pragma once
// The launcher's run, step by step (the class is in QuellonInstaller.h): a
// template over the system it talks to, included where the run is made for
// one (QuellonInstaller.cpp for the interface, the program for Win32).
#include "launcher/LauncherResources.h"
#include "launcher/OwnImage.h"
#include "launcher/PayloadLocator.h"
#include "launcher/QuellonInstaller.h"

namespace LauncherRun {

// A name such as "qi-5vd0a4hkbsqjc": 64 random bits, so that no other
// program can guess the folder and prepare it in advance, in base32
// (lower-case letters and digits, which no file system confuses) to keep
// the paths inside it short.
inline constexpr const char* FolderNamePrefix = "qi-";
inline constexpr uint32_t FolderRandomBytes = 8;
inline constexpr TPathChar InstallerName[] = u"Installer.exe";
// Its length, without the NUL.
inline constexpr uint32_t InstallerNameLength = sizeof(InstallerName) / sizeof(InstallerName[0]) - 1;

// The base32 digits, whose first 16 are the hex digits. A literal, not an
// array of its own, which the compiler would align to 32 bytes and pad.
inline constexpr const char* Digits = "0123456789abcdefghijklmnopqrstuv";

inline bool AppendBase32(TPathBuffer& path, const uint8_t* bytes, uint32_t count) {
  const char* digits = Digits;
  uint32_t bits = 0, pending = 0;
  for (uint32_t i = 0; i < count; ++i) {
    pending = (pending << 8) | bytes[i];
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      if (!path.AppendChar(static_cast<TPathChar>(digits[(pending >> bits) & 31]))) return false;
    }
  }
  // The last bits, filled up with zeros.
  return bits == 0 || path.AppendChar(static_cast<TPathChar>(digits[(pending << (5 - bits)) & 31]));
}

constexpr uint32_t TextLength(const TPathChar* text) { return *text != 0 ? 1 + TextLength(text + 1) : 0; }

}  // namespace LauncherRun

template <class TSystem>
TQuellonInstallerOn<TSystem>::TQuellonInstallerOn(TSystem& system, const TLauncherSettings& settings)
    : System(system), Settings(settings) {}

template <class TSystem>
int TQuellonInstallerOn<TSystem>::Run() {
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
    // The run ends with 1 either way; a saved folder that is gone by now
    // (the medium taken out while the message showed) is reported as well.
    if (!System.ChangeCurrentFolder(SavedFolder.Text())) System.ReportSystemError();
    return ExitFailure;
  }
  if (!System.ChangeCurrentFolder(SavedFolder.Text())) {
    System.ReportSystemError();
    return ExitFailure;
  }
  // A path too long for one more character makes every path built from it
  // too long as well, so extraction fails and reports it.
  if (!TempFolder.IsEmpty() && !TempFolder.EndsWith('\\')) TempFolder.AppendChar('\\');

  // The elevated copy was started by its path, which may lead to another
  // launcher by now: it runs only when it carries the payload of the copy
  // that started it, whose digest that copy passed on. Checked before the
  // copy writes anything as an administrator.
  bool found = FindPayload();
  // (A launcher without them fails to extract, whichever copy it is.)
  TElevatedCopy copy = found ? ReadElevatedCopy() : TElevatedCopy::None;
  bool elevatedCopy = copy != TElevatedCopy::None;
  if (copy == TElevatedCopy::OfAnother) {
    System.ShowErrorBox(LauncherTexts::ExecuteMessage);
    return ExitFailure;
  }

  // Written before extraction: it stays written when a later step fails.
  WriteEditionIdentifier();

  if (!found || !ExtractInstaller()) {
    RemoveExtracted();
    System.ShowErrorBox(LauncherTexts::ExtractMessage);
    return ExitFailure;
  }
  TStartResult started = StartExtractedInstaller();
  uint32_t exitCode = ExitFailure;
  bool waited = started == TStartResult::Started && System.WaitForProgram(exitCode);
  RemoveExtracted();
  // A setup program that asks for administrator rights cannot be created
  // by a process without them (a launcher built to run as the invoker).
  // Started through the shell it would run elevated from this folder, which
  // this launcher's user, not elevated, controls: that user's programs
  // could plant DLLs beside it. So the launcher starts itself elevated
  // instead, once: the elevated copy extracts into a folder of its own that
  // only administrators may enter. A token that is elevated already would
  // only ask for consent again and fail the same way.
  if (started == TStartResult::NeedsElevation && !elevatedCopy && !TokenElevated) return RunElevatedCopy();
  if (!waited || exitCode != 0) {
    System.ShowErrorBox(LauncherTexts::ExecuteMessage);
    return ExitFailure;
  }
  return ExitSuccess;
}

template <class TSystem>
void TQuellonInstallerOn<TSystem>::BuildElevatedCopyArgument(TPathChar* argument) {
  uint32_t at = 0;
  for (const TPathChar* c = ElevatedCopyArgument; *c != 0; ++c) argument[at++] = *c;
  argument[at++] = ':';
  for (uint8_t byte : Digest) {
    argument[at++] = static_cast<TPathChar>(LauncherRun::Digits[byte >> 4]);
    argument[at++] = static_cast<TPathChar>(LauncherRun::Digits[byte & 15]);
  }
  argument[at] = 0;
}

template <class TSystem>
auto TQuellonInstallerOn<TSystem>::ReadElevatedCopy() -> TElevatedCopy {
  static_assert(LauncherRun::TextLength(ElevatedCopyArgument) == ElevatedPrefixLength, "the argument's length");
  // The argument is the last thing on the command line, after a space.
  TPathChar own[ElevatedArgumentLength + 1];
  BuildElevatedCopyArgument(own);
  const TPathChar* commandLine = System.ReadCommandLine();
  uint32_t length = 0;
  while (commandLine[length] != 0) ++length;
  if (length <= ElevatedArgumentLength || commandLine[length - ElevatedArgumentLength - 1] != ' ') {
    return TElevatedCopy::None;
  }
  const TPathChar* given = commandLine + length - ElevatedArgumentLength;
  TElevatedCopy copy = TElevatedCopy::OfThisLauncher;
  for (uint32_t i = 0; i < ElevatedArgumentLength; ++i) {
    if (given[i] == own[i]) continue;
    // Up to the colon: no such argument; after it: another digest.
    if (i <= ElevatedPrefixLength) return TElevatedCopy::None;
    copy = TElevatedCopy::OfAnother;
  }
  return copy;
}

template <class TSystem>
int TQuellonInstallerOn<TSystem>::RunElevatedCopy() {
  // The shell takes no long form ("\\?\"): the plain one, which every
  // path a program can be started from has.
  TPathBuffer own;
  TPathChar argument[ElevatedArgumentLength + 1];
  BuildElevatedCopyArgument(argument);
  if (!System.ReadOwnPath(own) || !MakePlainPathForm(own) ||
      System.StartElevated(own.Text(), argument, SavedFolder.Text()) != TStartResult::Started) {
    System.ShowErrorBox(LauncherTexts::ExecuteMessage);
    return ExitFailure;
  }
  // The elevated copy reports its own failures; its exit code is ours.
  uint32_t exitCode = ExitFailure;
  System.WaitForProgram(exitCode);
  return static_cast<int>(exitCode);
}

template <class TSystem>
double TQuellonInstallerOn<TSystem>::GetFreeDiskBytes(uint8_t drive) {
  TPathChar root[] = u"A:\\";
  const TPathChar* rootPath = nullptr;
  if (drive > 0) {
    root[0] = static_cast<TPathChar>(64 + drive);
    rootPath = root;
  }
  uint32_t sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (!System.ReadDiskFreeSpace(rootPath, sectorsPerCluster, bytesPerSector, freeClusters, totalClusters)) return -1.0;
  uint32_t bytesPerCluster = sectorsPerCluster * bytesPerSector;
  return static_cast<double>(freeClusters) * static_cast<double>(bytesPerCluster);
}

template <class TSystem>
void TQuellonInstallerOn<TSystem>::WriteEditionIdentifier() {
  // A registry key's path has at most 255 characters.
  char keyPath[256];
  uint32_t length = 0;
  for (const char* c = Settings.StoredKeyPath; *c != '\0'; ++c) {
    if (*c == '"') continue;
    if (length + 1 >= sizeof(keyPath)) return;
    keyPath[length++] = *c;
  }
  keyPath[length] = '\0';
  // Missing rights and every other registry error are ignored: the
  // identifier is a record for others, not a condition of the setup.
  System.WriteMachineString(keyPath, LauncherTexts::VersionValueName, Settings.EditionIdentifier);
}

template <class TSystem>
bool TQuellonInstallerOn<TSystem>::FindPayload() {
  // The payload's place in the launcher's running image, from its resource
  // directory, and its digest, which every launcher carries (the build
  // stores the built-in payload's, the packer a packed one's). A launcher
  // without a digest, or one whose way to it is damaged (a changed letter
  // of its name reads as no such name), or a digest of the wrong size, is
  // a damaged launcher: there is no launcher without a digest to run
  // unchecked.
  TOwnImageOn<TSystem> image(System);
  TResourceDirectory directory(image, true);
  TResourceData hash;
  return directory.Open() &&
         directory.List(LauncherResources::RawDataType, LauncherResources::PayloadName, &Payload, 1) >= 1 &&
         directory.List(LauncherResources::RawDataType, LauncherResources::HashName, &hash, 1) >= 1 &&
         hash.Size == sizeof Digest && System.ReadOwnImage(hash.Offset, Digest, sizeof Digest);
}

template <class TSystem>
bool TQuellonInstallerOn<TSystem>::ExtractInstaller() {
  // The payload is hashed as it is copied and run only when it matches; a
  // system without the hash (before Windows Vista) runs it unchecked.
  CheckHash = System.CanHashPayload();
  if (!CreateInstallerFolder()) return false;
  // From here on no path is built from the temporary folder's again: a
  // junction on the way to it may be pointed elsewhere at any moment. The
  // file is made, held and removed through the held folder itself, and
  // the start goes by the folder's final path, read from its handle, which
  // cannot change while the folder is held (no folder on the way to an
  // open one can be renamed).
  if (!System.ReadHeldFolderPath(InstallerFolder) || !MakePlainPathForm(InstallerFolder) || !ChooseLongPathForm() ||
      !InstallerPath.Assign(InstallerFolder.Text()) || !InstallerPath.AppendChar('\\') ||
      !InstallerPath.Append(LauncherRun::InstallerName)) {
    return false;
  }
  if (System.CreateNewFile(LauncherRun::InstallerName) != TCreateResult::Created) return false;
  FileCreated = true;
  bool copied = CopyPayload(Payload.Offset, Payload.Size);
  // Closed in any case; closing can report a late write error.
  if (!System.CloseNewFile() || !copied) return false;
  if (CheckHash) {
    uint8_t actual[sizeof Digest];
    if (!System.FinishPayloadHash(actual)) return false;
    uint8_t difference = 0;
    for (uint32_t i = 0; i < sizeof Digest; ++i) difference |= static_cast<uint8_t>(actual[i] ^ Digest[i]);
    if (difference != 0) return false;
  }
  // Held against writing from here until its process exists: an elevated
  // launcher must start exactly the program it wrote.
  return System.HoldFile(LauncherRun::InstallerName);
}

template <class TSystem>
bool TQuellonInstallerOn<TSystem>::CopyPayload(uint32_t offset, uint32_t size) {
  uint32_t slice = size < CopySliceBytes ? size : CopySliceBytes;
  uint8_t* buffer = System.AllocateBuffer(slice > 0 ? slice : 1);
  if (!buffer) return false;
  for (uint32_t done = 0; done < size;) {
    uint32_t count = size - done < slice ? size - done : slice;
    if (!System.ReadOwnImage(offset + done, buffer, count) || (CheckHash && !System.HashPayload(buffer, count)) ||
        !System.WriteNewFile(buffer, count)) {
      return false;
    }
    done += count;
  }
  return true;
}

template <class TSystem>
bool TQuellonInstallerOn<TSystem>::CreateInstallerFolder() {
  // Without its own rights the folder is not made at all: the temporary
  // folder's rights are not good enough.
  TTokenFacts token;
  char security[SecurityDescriptorCapacity];
  if (!System.ReadTokenFacts(token) || !PrivateFolderSecurity(token, security, sizeof(security))) return false;
  TokenElevated = token.Elevated;
  // The folder and the extracted program are held in every run, not only
  // an elevated one: a setup program started by a launcher that runs as
  // the user may still elevate itself, and must not be swapped or its
  // folder renamed meanwhile either.
  for (int attempt = 0; attempt < MaxFolderAttempts; ++attempt) {
    uint8_t random[LauncherRun::FolderRandomBytes];
    if (!System.ReadRandomBytes(random, LauncherRun::FolderRandomBytes)) return false;
    if (!InstallerFolder.Assign(TempFolder.Text()) || !InstallerFolder.AppendAscii(LauncherRun::FolderNamePrefix) ||
        !LauncherRun::AppendBase32(InstallerFolder, random, LauncherRun::FolderRandomBytes) || !ChooseLongPathForm()) {
      return false;
    }
    switch (System.CreatePrivateFolder(InstallerFolder.Text(), security)) {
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

template <class TSystem>
bool TQuellonInstallerOn<TSystem>::ChooseLongPathForm() {
  uint32_t fileLength = InstallerFolder.Length() + 1 + LauncherRun::InstallerNameLength;
  LongPathForm = InstallerFolder.Length() >= PlainFolderPathLimit || fileLength >= PlainFilePathLimit;
  return !LongPathForm || MakeLongPathForm(InstallerFolder);
}

template <class TSystem>
TStartResult TQuellonInstallerOn<TSystem>::StartExtractedInstaller() {
  // The full path in double quotes, so that spaces in the temporary
  // folder's path do not split it; no arguments follow. The plain form
  // that the start takes is normalised by the system once more, and may
  // lead elsewhere than the held folder's final path (a folder "x."
  // reached through a link is started as "x"): the program starts only
  // when the file it would start from is the one written and held.
  TPathBuffer commandLine;
  TStartResult started = TStartResult::Failed;
  if (!commandLine.AppendChar('"') || !commandLine.Append(InstallerPath.Text()) || !commandLine.AppendChar('"')) {
    // too long: a failed start
  } else if (!LongPathForm) {
    if (System.IsHeldFile(InstallerPath.Text())) {
      started = System.StartProgram(commandLine.Text(), nullptr, SavedFolder.Text());
    }
  } else {
    // CreateProcess takes no program path of MAX_PATH characters or more,
    // in any form. It does take a current folder almost that long, and a
    // program name relative to it: for the start, the private folder (in
    // its plain form) is the launcher's current folder, and the program
    // still starts in the launcher's own. Should the folder not come back,
    // the private folder stays behind, as a folder in use does.
    TPathBuffer folder;
    if (folder.Assign(InstallerFolder.Text()) && MakePlainPathForm(folder) &&
        System.ChangeCurrentFolder(folder.Text())) {
      if (System.IsHeldFile(LauncherRun::InstallerName)) {
        started = System.StartProgram(commandLine.Text(), LauncherRun::InstallerName, SavedFolder.Text());
      }
      System.ChangeCurrentFolder(SavedFolder.Text());
    }
  }
  // The process exists (or never will): the file may be let go.
  System.ReleaseHeldFile();
  return started;
}

template <class TSystem>
void TQuellonInstallerOn<TSystem>::RemoveExtracted() {
  // Failures are ignored: a file that is still in use (a setup program
  // that left a process running from it) cannot be removed, and neither
  // can a folder that still holds files the setup program wrote there.
  System.ReleaseHeldFile();
  if (FileCreated) System.RemoveFile(LauncherRun::InstallerName);
  if (FolderCreated) System.RemoveFolder();
  FileCreated = false;
  FolderCreated = false;
}
