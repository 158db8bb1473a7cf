// Writes the launcher fuzzer's seeds: small program files laid out as the
// resource compiler and the packer lay them out, each leading the fuzzer to
// one part of the reading code.
//
//   build/native/tests/fuzz/make_launcher_seeds tests/fuzz/corpus-launcher
//
// The seeds are checked in. Beside them lie two real launchers, copied from
// the Windows builds: launcher-win32.exe, the shipped 32-bit launcher with
// the demo setup program, and launcher-win64.exe, a 64-bit launcher without
// payload (QuellonInstallerBare, stripped).
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/native/launcher/ProgramImage.h"

namespace {

std::string Stored(const std::string& text) { return text + std::string(1, '\0'); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_launcher_seeds <folder>\n");
    return 2;
  }
  const TImageResource marker = {10, "QUELLONLAUNCHER", 0, "QuellonInstaller launcher"};
  const TImageResource manifest = {24, "1", 1033, "<assembly/>"};
  const TImageResource payload = {10, "APPDATA", 0, "MZ setup"};
  const TImageResource edition = {10, "EDITIONID", 0, Stored("Lexivane_Pro_DEU_Example")};
  const TImageResource keyPath = {10, "KEYPATH", 0, Stored("SOFTWARE\\\"Example\\Lexivane\"\\System")};
  struct TSeed {
    const char* Name;
    std::vector<TImageResource> Resources;
    bool Pe32Plus;
  };
  const TSeed seeds[] = {
      {"no-resources", {}, false},
      {"not-a-launcher", {payload}, false},
      {"bare-32", {marker, manifest}, false},
      {"bare-64", {marker, manifest}, true},
      {"packed-32", {marker, manifest, payload}, false},
      {"packed-64", {marker, manifest, payload}, true},
      {"edition-32", {marker, manifest, payload, edition, keyPath}, false},
      {"edition-64", {marker, manifest, payload, edition, keyPath}, true},
      {"languages",
       {marker,
        payload,
        {10, "APPDATA", 1031, "MZ de"},
        edition,
        {10, "EDITIONID", 1033, Stored("A_B_ENU_C")},
        {10, "KEYPATH", 1031, "no NUL"}},
       false},
  };
  std::vector<std::pair<std::string, std::string>> files;
  for (const TSeed& seed : seeds) files.emplace_back(seed.Name, ProgramImage(seed.Resources, seed.Pe32Plus).Bytes);
  // An empty payload placed past the end of the file, inside a section
  // whose header claims more file data than there is: found, and nothing
  // to read (the fuzzer's first run stopped here while its check wanted
  // even an empty payload inside the file).
  TProgramImage empty = ProgramImage({marker, {10, "APPDATA", 0, ""}});
  ImageBytes::Put32(empty.Bytes, empty.At["section"] + 16, 0x10000);
  ImageBytes::Put32(empty.Bytes, empty.At["data:10/APPDATA/0"], 0x1000 + 0x8000);
  files.emplace_back("empty-payload-past-the-end", empty.Bytes);
  for (const auto& file : files) {
    std::string path = std::string(argv[1]) + "/" + file.first + ".exe";
    std::ofstream out(path, std::ios::binary);
    out << file.second;
    if (!out) {
      std::fprintf(stderr, "make_launcher_seeds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
