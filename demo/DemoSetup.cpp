// The demo setup program: what a launcher built without a setup program of
// its own carries, so that a fresh build can be tried at once. It records
// the demo product as installed, says where it runs from and ends with exit
// code 0.
#include <windows.h>

namespace {
// Records the demo product as the setup of a 64-bit product does: its
// folder, made below the 64-bit Program Files, under the machine's
// SOFTWARE key in the 64-bit view, where the demo medium's CheckInstalled looks
// (RegistryView=64). This program is a 32-bit one, so both are named
// explicitly: ProgramW6432, and KEY_WOW64_64KEY (on 32-bit Windows there is
// one view, and ProgramW6432 is not set). Without administrator rights
// neither can be written.
bool RecordInstalled(char* folder, DWORD size) {
  DWORD length = GetEnvironmentVariableA("ProgramW6432", folder, size);
  if (length == 0 || length >= size) length = GetEnvironmentVariableA("ProgramFiles", folder, size);
  const char name[] = "\\Quellonsoft Demo Product";
  if (length == 0 || length + sizeof(name) > size) return false;
  lstrcatA(folder, name);
  if (!CreateDirectoryA(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  HKEY key;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellonsoft\\Demo Product", 0, nullptr, 0,
                      KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const bool written = RegSetValueExA(key, "InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                                      static_cast<DWORD>(lstrlenA(folder) + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
  if (length == 0 || length >= sizeof(path)) lstrcpyA(path, "(unknown)");
  char folder[MAX_PATH];
  const bool recorded = RecordInstalled(folder, sizeof(folder));
  char text[2 * MAX_PATH + 512];
  wsprintfA(text,
            "This is the demo setup program that QuellonInstaller carries when no setup program is built in.\n\n"
            "It runs from:\n%s\n\n%s%s\n\nSee docs/launcher.md to pack your own setup program.",
            path,
            recorded ? "It recorded the demo product as installed in the 64-bit registry view, in:\n"
                     : "It could not record the demo product as installed (that needs administrator rights).",
            recorded ? folder : "");
  MessageBoxA(nullptr, text, "QuellonInstaller demo setup", MB_OK | MB_ICONINFORMATION);
  return 0;
}
