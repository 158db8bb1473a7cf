#pragma once
// The end-to-end rig: starts the real programs under Wine in a scratch
// medium folder and drives their windows from this second process, as a
// person would: find the window, read its texts, press its buttons.
//
// Every wait has a time limit and fails the test instead of hanging; a
// program still running when its Process object goes away is terminated.
#include <windows.h>

#include <string>
#include <vector>

namespace Rig {

// Windows paths of the built programs.
std::string PelmoraExe();           // the menu program
std::string PelmoraTestBuildExe();  // the menu program with the test-only action kinds
// A program of tests/programs by target name, e.g. "testprog_record".
std::string TestProgram(const std::string& name);

// The Windows path of a Linux path under Wine's Z: drive.
std::string WindowsPath(const std::string& unixPath);

// A fresh folder for one test, removed with everything in it at the end.
class ScratchMedium {
 public:
  // name may hold spaces; the folder lies below C:\pelmora-e2e.
  explicit ScratchMedium(const std::string& name);
  ~ScratchMedium();
  ScratchMedium(const ScratchMedium&) = delete;
  ScratchMedium& operator=(const ScratchMedium&) = delete;

  const std::string& Dir() const { return FDir; }
  std::string Path(const std::string& relative) const { return FDir + "\\" + relative; }
  // Copies a program into the medium under the given file name; returns
  // its full path.
  std::string AddProgram(const std::string& source, const std::string& fileName);
  void WriteFile(const std::string& relative, const std::string& content);
  std::string ReadFile(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  void MakeDir(const std::string& relative);

 private:
  std::string FDir;
};

class Process {
 public:
  // Starts "exe" with the given current folder (empty: the rig's own).
  // The command line is the quoted path plus args.
  Process(const std::string& exe, const std::string& workDir, const std::string& args = "");
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  DWORD Pid() const { return FInfo.dwProcessId; }
  // Waits for the exit; true and the exit code when it came in time.
  bool WaitExit(DWORD timeoutMs, DWORD* exitCode);
  bool Running() const;

 private:
  PROCESS_INFORMATION FInfo = {};
};

struct Control {
  HWND Handle;
  int Id;
  std::string ClassName;
  std::string Text;
  bool Visible;
  bool Enabled;
};

// Waits until a visible top-level window of the process (pid 0: of any
// process) with that class (null: any) and exact title (null: any) exists.
// Fails the current test and returns null after timeoutMs.
HWND WaitForWindow(DWORD pid, const char* className, const char* title, DWORD timeoutMs = 20000);
// Waits for a message box ("#32770") of the process.
HWND WaitForMessageBox(DWORD pid, DWORD timeoutMs = 20000);
// True when no visible top-level window of the process shows for waitMs.
bool NoWindowFor(DWORD pid, DWORD waitMs);

std::string WindowText(HWND window);
std::vector<Control> Controls(HWND window);

// What a person sees in a message box.
struct MessageBoxView {
  std::string Caption;
  std::string Text;
  std::vector<std::string> Buttons;  // texts without '&', in tab order
  bool HasIcon;
};
MessageBoxView ReadMessageBox(HWND box);

// Waits until the window is destroyed or hidden; false after timeoutMs.
bool WaitGone(HWND window, DWORD timeoutMs = 20000);

// Presses the button with that text ('&' ignored) as a click would. Posted,
// so a click that opens a nested modal box cannot block the rig.
void PressButton(HWND window, const std::string& text);
// Presses the button and waits until the window has gone, so that the next
// wait cannot find the same window again.
void PressButtonAndWait(HWND window, const std::string& text);

}  // namespace Rig
