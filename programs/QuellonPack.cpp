// QuellonPack: makes a QuellonInstaller launcher for any setup program,
// without a compiler. It copies a built launcher and puts the setup program
// into the copy as the resource "AppData", replacing the one it carries,
// with the program's SHA-256 digest beside it; on request it also replaces
// the edition identifier and the registry key path that the launcher
// writes. --show prints what a launcher carries.
//
//   QuellonPack <launcher.exe> <setup program> <output.exe>
//               [--edition-id ID] [--key-path PATH]
//   QuellonPack --show <launcher.exe>
//
// Exit codes: 0 packed (or, with --show, a launcher whose payload would
// run), 1 failed (the reason on standard error), 2 usage.
//
// The arguments are read as UTF-16 from the system, not through the ANSI
// code page, so a path of any name reaches the file functions intact; the
// messages are UTF-8.
#include <windows.h>
// After windows.h: CommandLineToArgvW.
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "launcher/LauncherPacking.h"
#include "platform/win32/launcher/ResourcePacker.h"

int main() {
  SetConsoleOutputCP(CP_UTF8);
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(Utf8Text(wide[i]));
  LocalFree(wide);
  TPackRequest request;
  std::string error;
  if (!ParsePackArguments(arguments, request, error)) {
    std::fprintf(stderr, "QuellonPack: %s\n%s", error.c_str(), PackerTexts::Usage);
    return 2;
  }
  TPackResult result = request.Show ? ShowLauncher(request.Launcher) : PackLauncher(request);
  if (!result.Warning.empty()) std::fprintf(stderr, "QuellonPack: %s\n", result.Warning.c_str());
  if (request.Show && (result.Status == TPackStatus::Packed || result.Status == TPackStatus::Unsound)) {
    std::printf("%s", result.Message.c_str());
    return result.Status == TPackStatus::Packed ? 0 : 1;
  }
  if (result.Status != TPackStatus::Packed) {
    std::fprintf(stderr, "QuellonPack: %s\n", result.Message.c_str());
    return 1;
  }
  std::printf("QuellonPack: %s\n", result.Message.c_str());
  return 0;
}
