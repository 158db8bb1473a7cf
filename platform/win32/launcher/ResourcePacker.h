#pragma once
// Puts a setup program into a copy of a built QuellonInstaller launcher as
// its raw-data resource "AppData", replacing one that is there. Used by the
// QuellonPack tool; not part of the launcher itself.
#include <string>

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
// when complete, so a failure never leaves a damaged launcher behind and
// the output may be the launcher itself.
TPackResult PackLauncher(const std::string& launcher, const std::string& payload, const std::string& output);
