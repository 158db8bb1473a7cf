// QuellonPack: makes a QuellonInstaller launcher for any setup program,
// without a compiler. It copies a built launcher and puts the setup program
// into the copy as the resource "AppData", replacing the one it carries;
// on request it also replaces the edition identifier and the registry key
// path that the launcher writes.
//
//   QuellonPack <launcher.exe> <setup program> <output.exe>
//               [--edition-id ID] [--key-path PATH]
//
// Exit codes: 0 packed, 1 failed (the reason on standard error), 2 usage.
#include <cstdio>
#include <string>
#include <vector>

#include "launcher/LauncherPacking.h"
#include "platform/win32/launcher/ResourcePacker.h"

int main(int argc, char** argv) {
  TPackRequest request;
  std::string error;
  if (!ParsePackArguments(std::vector<std::string>(argv + 1, argv + argc), request, error)) {
    std::fprintf(stderr, "QuellonPack: %s\n%s", error.c_str(), PackerTexts::Usage);
    return 2;
  }
  TPackResult result = PackLauncher(request);
  if (result.Status != TPackStatus::Packed) {
    std::fprintf(stderr, "QuellonPack: %s\n", result.Message.c_str());
    return 1;
  }
  std::printf("QuellonPack: %s\n", result.Message.c_str());
  return 0;
}
