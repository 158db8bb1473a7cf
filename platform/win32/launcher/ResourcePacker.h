#pragma once
// Puts a setup program into a copy of a built QuellonInstaller launcher as
// its raw-data resource "AppData", replacing one that is there, and stores
// the edition identifier and key path the author asked for. Used by the
// QuellonPack tool; not part of the launcher itself.
#include <string>

#include "launcher/LauncherPacking.h"

enum class TPackStatus {
  Packed,
  MissingInput,  // the launcher or the setup program cannot be read
  NotALauncher,  // the launcher file is no launcher (or the payload no program)
  WriteFailed,   // the output cannot be written
};

struct TPackResult {
  TPackStatus Status = TPackStatus::Packed;
  std::string Message;  // what went wrong, or what was done
};

// The output is written beside its final name and renamed into place only
// when complete and checked, so a failure never leaves a damaged launcher
// behind and the output may be the launcher itself.
TPackResult PackLauncher(const TPackRequest& request);
