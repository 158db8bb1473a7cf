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
// QuellonPack --show <launcher.exe>
// The paths are UTF-8 (the Win32 half turns them into UTF-16).
struct TPackRequest {
  // --show: describe the launcher, write nothing.
  bool Show = false;
  std::string Launcher, Payload, Output;
  // Values to store in the output; empty when not given (an empty value is
  // refused, so empty means "keep what the launcher has").
  std::string EditionIdentifier;
  std::string KeyPath;
};

namespace PackerTexts {
constexpr const char* Usage =
    "usage: QuellonPack <launcher.exe> <setup program> <output.exe> [--edition-id ID] [--key-path PATH]\n"
    "       QuellonPack --show <launcher.exe>\n"
    "Copies the launcher to the output and embeds the setup program in it; --edition-id and --key-path\n"
    "replace the edition identifier and the registry key path the launcher writes (at most 255 characters;\n"
    "the key path is relative to HKEY_LOCAL_MACHINE). --show prints what a launcher carries.\n";
constexpr const char* EditionOption = "--edition-id";
constexpr const char* KeyPathOption = "--key-path";
constexpr const char* ShowOption = "--show";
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
  std::vector<uint16_t> PayloadLanguages, EditionLanguages, KeyPathLanguages, HashLanguages;
};

// A launcher has the marker resource and a sound directory on the way to
// every resource the packer replaces.
TLauncherInspection InspectLauncherFile(TFileReader& file);

// The packed value of a launcher file as the launcher reads it: empty when
// it has none, or an unsound one (the launcher then uses its built-in one).
std::string PackedValueOf(TFileReader& file, const char* name);

// Whether the written file is a launcher whose one payload has payloadSize
// bytes and the SHA-256 digest (32 raw bytes) as its one stored digest, and
// whose packed values read as edition and keyPath (empty: none). Empty when
// it is; otherwise what is wrong.
std::string CheckPackedLauncher(TFileReader& file, uint32_t payloadSize, const std::string& digest,
                                const std::string& edition, const std::string& keyPath);

// What --show prints of a launcher file: its payload's size and digest,
// whether the stored digest matches, the edition identifier and the key
// path. False when the file is no launcher or its payload would not run
// (no payload, or a stored digest that is damaged or does not match).
bool DescribeLauncher(TFileReader& file, std::string& text);

// How a value appears in the packer's messages: the text, or that the
// launcher's built-in one applies.
std::string ShownValue(const std::string& value);

// The signature of a signed program (its security directory) covers the
// whole file: packing changes the file, and Windows then finds the
// signature broken. True when the program carries one.
bool CarriesSignature(TFileReader& file);
