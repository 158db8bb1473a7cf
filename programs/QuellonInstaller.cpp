// QuellonInstaller: the program's entry point. A GUI-subsystem program
// without a window: its only user interface is an error message box.
//
// The launcher has no use for the C runtime's start-up code (command-line
// parsing, static constructors, atexit tables): Windows calls this entry
// point directly, which keeps the runtime's start-up, its import table and
// its unwind data out of every launcher. The launcher parses no command
// line: the one argument it knows is the internal one it gives the elevated
// copy of itself, which the logic finds at the end of the raw command line
// (TQuellonInstallerOn::ReadElevatedCopy). It has no static objects that need
// constructing.
#include <windows.h>

#include "launcher/LauncherSettings.h"
#include "launcher/OwnImage.h"
#include "launcher/QuellonInstallerRun.h"
#include "platform/win32/launcher/Win32LauncherSystem.h"

extern "C" void WinMainCRTStartup() {
  RestrictDllSearchPath();
  TWin32LauncherSystem system;
  // The built-in values, or those the packer stored in this copy.
  TPackedSettings settings(LauncherSettings);
  TOwnImageOn<TWin32LauncherSystem> image(system);
  settings.Load(image, true);
  // The run made for the Win32 system itself: its calls are direct ones.
  TQuellonInstallerOn<TWin32LauncherSystem> installer(system, settings.Settings);
  ExitProcess(static_cast<UINT>(installer.Run()));
}
