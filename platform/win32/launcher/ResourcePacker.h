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
  Unsound,       // --show: a launcher whose payload would not run
};

struct TPackResult {
  TPackStatus Status = TPackStatus::Packed;
  std::string Message;  // what went wrong, or what was done
  std::string Warning;  // what the author should know, packed or not
};

constexpr const char* SignatureWarning = " carries a signature, which packing breaks: sign after packing";

// The output is written beside its final name and renamed into place only
// when complete and checked, so a failure never leaves a damaged launcher
// behind and the output may be the launcher itself.
TPackResult PackLauncher(const TPackRequest& request);

// QuellonPack --show: what the launcher carries, in Message. Packed when it
// is a launcher whose payload would run, Unsound when its payload would
// not (the text says why), or the reason it cannot be shown.
TPackResult ShowLauncher(const std::string& launcher);

// Paths and texts between UTF-8 (the packer's strings) and UTF-16 (the
// system's wide-character functions, which take any name).
std::wstring WidePath(const std::string& utf8);
std::string Utf8Text(const wchar_t* wide);
