#pragma once
// What the launcher needs of Windows, as one small interface. The run's
// decisions (QuellonInstallerRun.h) use nothing else, so native tests can
// drive every path with a fake; platform/win32/launcher has the same
// operations on the Win32 API, which the program calls directly (see
// QuellonInstaller.h). Every operation reports failure through its result; the
// launcher uses no C++ exceptions (they would add the C++ runtime, many
// times the launcher's own size, to every setup medium).
#include <cstdint>

#include "launcher/PathBuffer.h"
#include "launcher/PrivateFolderAccess.h"

// The outcome of creating something that must not exist yet.
enum class TCreateResult {
  Created,        // created by this call; the launcher owns it now
  AlreadyExists,  // something of that name was there; left untouched
  Failed,         // not created for another reason
};

// The outcome of starting a program.
enum class TStartResult {
  Started,
  // The program asks for administrator rights that this process lacks
  // (ERROR_ELEVATION_REQUIRED): only the shell can start it, after asking
  // the user for consent.
  NeedsElevation,
  Failed,
};

class TLauncherSystem {
 public:
  // The temporary folder's full path (GetTempPathW, made full). False when
  // the call fails or the path does not fit.
  virtual bool ReadTempFolder(TPathBuffer& folder) = 0;
  virtual bool ReadCurrentFolder(TPathBuffer& folder) = 0;
  virtual bool ChangeCurrentFolder(const TPathChar* folder) = 0;
  // GetDiskFreeSpaceW. A null root path means the current folder's drive.
  virtual bool ReadDiskFreeSpace(const TPathChar* rootPath, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                                 uint32_t& freeClusters, uint32_t& totalClusters) = 0;
  // Opens (creating it and missing parents) the key under
  // HKEY_LOCAL_MACHINE with full access and writes a REG_SZ value.
  virtual bool WriteMachineString(const char* keyPath, const char* valueName, const char* value) = 0;
  // Reads exactly count bytes at offset (from the image's base) of the
  // launcher's own program as the system loaded it: the image that runs,
  // never the file at the launcher's path, which another program may have
  // replaced since the start. False outside the image, or when a page
  // cannot be read (a damaged disc): a failed read, not an ended process.
  virtual bool ReadOwnImage(uint32_t offset, void* buffer, uint32_t count) = 0;
  // A buffer of size bytes for the run, released when the program ends;
  // null when there is no memory.
  virtual uint8_t* AllocateBuffer(uint32_t size) = 0;
  // Bytes from the system's cryptographic random source.
  virtual bool ReadRandomBytes(uint8_t* buffer, uint32_t count) = 0;
  // Whether the system is one with the hash: Windows Vista or later, by
  // the system's version (bcrypt.dll came with Vista). An older system runs
  // the payload unchecked: refusing would leave it no way to install. Never
  // decided by whether bcrypt.dll loads: a policy that blocks the DLL on a
  // newer system must not turn the check off (the hash then fails, and the
  // payload is not run).
  virtual bool CanHashPayload() = 0;
  // SHA-256 of the payload as it is copied: each slice in turn, then the
  // digest (LauncherResources::HashBytes bytes), once. False when hashing
  // fails on a system that has the hash: then the payload is not run.
  virtual bool HashPayload(const void* data, uint32_t count) = 0;
  virtual bool FinishPayloadHash(uint8_t* digest) = 0;
  // What the launcher's access token says about it. False when the token
  // cannot be read at all.
  virtual bool ReadTokenFacts(TTokenFacts& token) = 0;
  // Creates a folder with the security descriptor (SDDL) and holds it:
  // it stays open from its creation until RemoveFolder, denying its
  // deletion and renaming to everybody else, and the files below are made,
  // held and removed through it. Never reuses an existing folder; a
  // descriptor the system cannot take fails. One at a time.
  virtual TCreateResult CreatePrivateFolder(const TPathChar* path, const char* securityDescriptor) = 0;
  // The held folder's final path, read from its handle
  // (GetFinalPathNameByHandleW): whatever junction or link the path it was
  // created by went through, this is where it is. Long form ("\\?\C:\...",
  // "\\?\UNC\..."). Where the system has no such call (before Windows
  // Vista) path stays as it is. False when the call fails.
  virtual bool ReadHeldFolderPath(TPathBuffer& path) = 0;
  // Creates a new file of that name in the held folder (never replacing
  // one) and keeps it open for writing; one at a time.
  virtual TCreateResult CreateNewFile(const TPathChar* name) = 0;
  // Appends the bytes to the file that CreateNewFile opened.
  virtual bool WriteNewFile(const void* data, uint32_t count) = 0;
  // Closes it; false when closing reports a late write error (a full disk
  // on a delayed write).
  virtual bool CloseNewFile() = 0;
  // Opens the file of that name in the held folder for reading and keeps
  // it open, so that nobody can open it for writing, delete it or rename
  // it, until ReleaseHeldFile; one at a time. Programs can still be
  // started from it.
  virtual bool HoldFile(const TPathChar* name) = 0;
  // Whether the file that a start by this path would run (a bare name: the
  // one in the current folder) is the held file itself: the same volume
  // and file index. The system normalises a plain path once more (a
  // folder's name ending in a dot loses the dot, so "x." becomes "x"), and
  // a path read from the held folder may then name a file of somebody
  // else's. The file found stays open, sharing only reading, until
  // ReleaseHeldFile: what was compared is what starts.
  virtual bool IsHeldFile(const TPathChar* path) = 0;
  // Closes the file HoldFile opened, if there is one, and the one
  // IsHeldFile compared.
  virtual void ReleaseHeldFile() = 0;
  // Removes the file of that name from the held folder.
  virtual bool RemoveFile(const TPathChar* name) = 0;
  // Lets the held folder go and removes it if it is empty: the folder
  // itself, reached through its own handle, never by a path, which another
  // process could point at a folder of its choice meanwhile. False when it
  // cannot be opened for deletion (Windows refuses a folder that is not
  // empty; Wine opens it and leaves it). (A handle that could delete the
  // folder, held all along, would keep everybody else, the setup program
  // too, from opening it without sharing its deletion: from making it
  // current, say.)
  virtual bool RemoveFolder() = 0;
  // Starts a program with CreateProcessW: no arguments of its own, the
  // launcher's environment, a normal window, the given current folder. The
  // program is the command line's first item or, when programName is
  // given, the file of that name in the launcher's current folder, looked
  // for nowhere else.
  virtual TStartResult StartProgram(const TPathChar* commandLine, const TPathChar* programName,
                                    const TPathChar* folder) = 0;
  // The launcher's own program file's path, and its command line.
  virtual bool ReadOwnPath(TPathBuffer& path) = 0;
  virtual const TPathChar* ReadCommandLine() = 0;
  // Starts a program elevated through the shell (ShellExecuteExW, "runas"),
  // which asks the user's consent, with the parameters; same current folder
  // and window, no error box of the shell's own. A refused consent is a
  // failed start.
  virtual TStartResult StartElevated(const TPathChar* programPath, const TPathChar* parameters,
                                     const TPathChar* folder) = 0;
  // Waits without a time limit for the started program to end. False when
  // the wait fails; otherwise exitCode holds the program's exit code.
  virtual bool WaitForProgram(uint32_t& exitCode) = 0;
  // A message box without owner, with an OK button and the error icon.
  virtual void ShowErrorBox(const char* text) = 0;
  // Reports the failure of the last operation with the system's text for
  // its error, as an unhandled error would be reported.
  virtual void ReportSystemError() = 0;

 protected:
  // Not deleted through this interface; implementations live on the stack.
  ~TLauncherSystem() = default;
};
