#pragma once
// The packer's portable half (QuellonPack; its Win32 half writes with the
// resource update functions): its command line, its reading of the
// launcher it is given and its check of the file it wrote. Both readings
// go through the launcher's own resource directory code, so the packer
// accepts exactly the files in which the launcher will find its payload
// and its values.
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/PayloadLocator.h"

// QuellonPack <launcher.exe> <setup program> <output.exe>
//             [--edition-id ID] [--key-path PATH]
struct TPackRequest {
  std::string Launcher, Payload, Output;
  // Values to store in the output; empty when not given (an empty value is
  // refused, so empty means "keep what the launcher has").
  std::string EditionIdentifier;
  std::string KeyPath;
};

namespace PackerTexts {
constexpr const char* Usage =
    "usage: QuellonPack <launcher.exe> <setup program> <output.exe> [--edition-id ID] [--key-path PATH]\n"
    "Copies the launcher to the output and embeds the setup program in it; --edition-id and --key-path\n"
    "replace the edition identifier and the registry key path the launcher writes (at most 255 characters).\n";
constexpr const char* EditionOption = "--edition-id";
constexpr const char* KeyPathOption = "--key-path";
}  // namespace PackerTexts

// Reads the arguments after the program's name. False with what is wrong
// in `error` (the usage follows it): a missing or extra file, an unknown
// option, an option without value or given twice, a value that cannot be
// stored (empty, too long, a control character).
bool ParsePackArguments(const std::vector<std::string>& arguments, TPackRequest& request, std::string& error);

// What the packer learns of the launcher it is given.
struct TLauncherInspection {
  enum TKind { NotAProgram, NotALauncher, Launcher } Kind = NotAProgram;
  // The languages of the resources the packer replaces: the payload and
  // the packed values; each of them is removed before the new one is added.
  std::vector<uint16_t> PayloadLanguages, EditionLanguages, KeyPathLanguages;
};

// A launcher has the marker resource and a sound directory on the way to
// every resource the packer replaces.
TLauncherInspection InspectLauncherFile(TFileReader& file);

// The packed value of a launcher file as the launcher reads it: empty when
// it has none, or an unsound one (the launcher then uses its built-in one).
std::string PackedValueOf(TFileReader& file, const char* name);

// Whether the written file is a launcher whose one payload has payloadSize
// bytes and whose packed values read as edition and keyPath (empty: none).
// Empty when it is; otherwise what is wrong.
std::string CheckPackedLauncher(TFileReader& file, uint32_t payloadSize, const std::string& edition,
                                const std::string& keyPath);
