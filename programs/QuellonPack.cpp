// QuellonPack: makes a QuellonInstaller launcher for any setup program,
// without a compiler. It copies a built launcher and puts the setup program
// into the copy as the resource "AppData", replacing the one it carries.
//
//   QuellonPack <launcher.exe> <setup program> <output.exe>
//
// Exit codes: 0 packed, 1 failed (the reason on standard error), 2 usage.
#include <cstdio>

#include "platform/win32/launcher/ResourcePacker.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: QuellonPack <launcher.exe> <setup program> <output.exe>\n"
                 "Copies the launcher to the output and embeds the setup program in it.\n");
    return 2;
  }
  TPackResult result = PackLauncher(argv[1], argv[2], argv[3]);
  if (result.Status != TPackStatus::Packed) {
    std::fprintf(stderr, "QuellonPack: %s\n", result.Message.c_str());
    return 1;
  }
  std::printf("QuellonPack: %s\n", result.Message.c_str());
  return 0;
}
