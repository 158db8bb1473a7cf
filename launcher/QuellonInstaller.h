#pragma once
// The setup launcher's run, from the temporary folder to the exit code.
//
// How it works: the launcher measures the free space on the temporary
// folder's drive, records its edition identifier under HKEY_LOCAL_MACHINE
// (ignoring every registry error), writes the setup program it carries to
// "Installer.exe", runs it, waits for it and removes it again. The file
// does not go straight into the shared temporary folder: it goes into a new
// folder with an unpredictable name that only the user, the administrators
// and the system can enter, so nobody can swap the file or plant DLLs beside
// it, and nothing the launcher did not create is ever overwritten or
// deleted. The file and the folder are removed on every path that created
// them, failed extraction and failed runs included.
//
// The folder stays open against renaming from its creation until its
// removal; once it is, the file is made, held and removed through it, and
// started by the folder's final path, so a junction on the way to the
// temporary folder that is pointed elsewhere changes nothing; and only once
// the file that path leads to is the held one (the system normalises a
// plain path again). "Installer.exe" stays open against writing until its
// process has been created. An elevated launcher also narrows the folder's
// rights (see PrivateFolderAccess.h): only the system and the
// administrators may enter it. The payload, its digest (which every
// launcher carries) and the packed values come from the launcher's running
// image, and the digest is checked before anything runs. When the setup
// program asks for rights the launcher lacks, the launcher starts itself
// elevated (the shell asks the user's consent), passing its payload's
// digest on; that copy runs only with its own, and extracts into a folder
// of its own.
//
// Paths are UTF-16 throughout. The folder's name is short (64 random bits
// in 13 characters), and where a path would still be too long for the
// plain form the launcher uses the long form ("\\?\C:\...") instead.
//
// The run is a template over the system it talks to. The tests run it on
// the interface, TLauncherSystem, which their fakes implement
// (TQuellonInstaller below); the program runs it on its one Win32
// implementation, called directly: there the optimiser can build the
// system's operations into the run, each into its one caller, instead of
// keeping all of them out of line for a table of virtual functions. The
// steps are in QuellonInstallerRun.h, which a program that runs the
// launcher on a system of its own includes.
#include <cstdint>

#include "launcher/LauncherResources.h"
#include "launcher/LauncherSettings.h"
#include "launcher/LauncherSystem.h"
#include "launcher/PathBuffer.h"
#include "launcher/PayloadLocator.h"

template <class TSystem>
class TQuellonInstallerOn {
 public:
  // The least free space on the temporary folder's drive: ten million
  // bytes (not 10,485,760).
  static constexpr double MinimumFreeBytes = 10000000.0;
  static constexpr int ExitSuccess = 0;
  static constexpr int ExitFailure = 1;
  // How many fresh folder names the launcher tries when a name is taken.
  static constexpr int MaxFolderAttempts = 16;
  // The payload is copied from the launcher's own image in slices of this
  // size through one buffer, whatever its size.
  static constexpr uint32_t CopySliceBytes = 1u << 20;

  TQuellonInstallerOn(TSystem& system, const TLauncherSettings& settings);

  // The whole run; returns the program's exit code.
  int Run();

  // The free bytes on a drive: 0 for the current folder's drive, n > 0 for
  // the drive letter with code 64 + n (1 = A). -1 when the system cannot
  // tell.
  double GetFreeDiskBytes(uint8_t drive);
  // The launcher started itself elevated with this argument, a colon and
  // its payload's digest in hex: the copy never starts itself again, and
  // runs only when its own payload's digest is the one given.
  static constexpr const TPathChar* ElevatedCopyArgument = u"/QuellonElevated";
  static constexpr uint32_t ElevatedPrefixLength = 16;
  static constexpr uint32_t ElevatedArgumentLength = ElevatedPrefixLength + 1 + 2 * LauncherResources::HashBytes;
  // The payload's digest as the launcher carries it, once found.
  uint8_t Digest[LauncherResources::HashBytes];

  // The temporary folder; after the free-space test it ends in a backslash.
  TPathBuffer TempFolder;
  // The current folder at start, made current again after the free-space
  // test.
  TPathBuffer SavedFolder;
  // The private folder (no trailing backslash): first its path inside
  // TempFolder, then its final path, read from the held folder; and the
  // extracted program's full path inside it.
  TPathBuffer InstallerFolder;
  TPathBuffer InstallerPath;

 private:
  void WriteEditionIdentifier();
  // Finds the payload and its digest in the running image; false for a
  // launcher without either, or with a damaged way to them.
  bool FindPayload();
  bool ExtractInstaller();
  bool CopyPayload(uint32_t offset, uint32_t size);
  bool CreateInstallerFolder();
  // Removes what this run created, and only that: the file, then the
  // folder (which Windows removes only when it is empty).
  void RemoveExtracted();
  // Starts the extracted program with its quoted full path and no
  // arguments, and lets its file go.
  TStartResult StartExtractedInstaller();
  // Whether this is the elevated copy (its command line ends with the
  // argument), and whether the digest given is its own payload's.
  enum class TElevatedCopy { None, OfThisLauncher, OfAnother };
  TElevatedCopy ReadElevatedCopy();
  // The argument with this launcher's digest, and its NUL.
  void BuildElevatedCopyArgument(TPathChar* argument);
  // Starts the launcher's own program elevated, waits for it and returns
  // its exit code; the executing message when it cannot be started.
  int RunElevatedCopy();
  // The long form for the private folder when a path inside it would be
  // too long for the plain one.
  bool ChooseLongPathForm();

  TSystem& System;
  const TLauncherSettings& Settings;
  bool FolderCreated = false;
  bool FileCreated = false;
  // The system has the hash: the copy is hashed.
  bool CheckHash = false;
  // The token is elevated already: no elevated copy would help.
  bool TokenElevated = false;
  TResourceData Payload;
  // The private folder's paths are in the long form.
  bool LongPathForm = false;
};

// The run on the system interface (defined in QuellonInstaller.cpp).
extern template class TQuellonInstallerOn<TLauncherSystem>;
using TQuellonInstaller = TQuellonInstallerOn<TLauncherSystem>;
