// The demo setup program: what a launcher built without a setup program of
// its own carries, so that a fresh build can be tried at once. It says
// where it runs from and ends with exit code 0.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
  if (length == 0 || length >= sizeof(path)) lstrcpyA(path, "(unknown)");
  char text[MAX_PATH + 256];
  wsprintfA(text,
            "This is the demo setup program that QuellonInstaller carries when no setup program is built in.\n\n"
            "It runs from:\n%s\n\nSee docs/launcher.md to pack your own setup program.",
            path);
  MessageBoxA(nullptr, text, "QuellonInstaller demo setup", MB_OK | MB_ICONINFORMATION);
  return 0;
}
