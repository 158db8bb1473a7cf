/*
 * Drives real programs from outside through Win32 calls. A ScratchMedium supplies the folder, a
 * Process starts a program in it, and the process id leads WaitForWindow to a window whose
 * controls are then read and pressed. Most failures are recorded without stopping the test, so
 * callers must check for null or false. Declare the medium before the process: destruction runs in
 * reverse, and the program has to be gone before its folder can be deleted.
 */
#include "tests/e2e/Rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Rig {

namespace {
const char ScratchRoot[] = "C:\\pelmora-e2e";

// Turns "E&xit" into "Exit", so tests can name buttons as the user reads them. A doubled ampersand
// vanishes as well.
std::string StripAmpersands(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  return out;
}

// Contents go first, because RemoveDirectory only takes an empty folder. A folder that does not
// exist is passed over silently.
void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = data.cFileName;
      // Following these two entries would recurse into the same folder again or climb to its
      // parent.
      if (name == "." || name == "..") continue;
      const std::string path = dir + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(dir.c_str());
}

// A Pid of 0 or a null name matches everything.
struct FindState {
  DWORD Pid;
  const char* ClassName;
  const char* Title;
  HWND Found;
};

// TRUE continues the enumeration; FALSE ends it at the first match.
BOOL CALLBACK FindTopLevel(HWND window, LPARAM param) {
  auto* state = reinterpret_cast<FindState*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (state->Pid && pid != state->Pid) return TRUE;
  // A window that is created but not yet shown does not count, so the callers keep polling until
  // it appears.
  if (!IsWindowVisible(window)) return TRUE;
  char className[256] = {};
  GetClassNameA(window, className, sizeof className);
  if (state->ClassName && std::string(className) != state->ClassName) return TRUE;
  if (state->Title && WindowText(window) != state->Title) return TRUE;
  state->Found = window;
  return FALSE;
}

HWND FindNow(DWORD pid, const char* className, const char* title) {
  FindState state{pid, className, title, nullptr};
  EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&state));
  return state.Found;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
  auto* out = reinterpret_cast<std::vector<Control>*>(param);
  char className[256] = {};
  GetClassNameA(window, className, sizeof className);
  out->push_back(Control{window, GetDlgCtrlID(window), className, WindowText(window), IsWindowVisible(window) != 0,
                         IsWindowEnabled(window) != 0});
  return TRUE;
}

// The folder that holds the build's programs, from the rig's own path:
// the rig lives in <build>/tests/e2e.
std::string BuildDir() {
  char path[MAX_PATH * 2] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string dir = path;
  // The first cut drops the file name, the next two drop e2e and tests, which leaves <build>.
  for (int up = 0; up < 3; ++up) dir = dir.substr(0, dir.find_last_of('\\'));
  return dir;
}
}  // namespace

std::string WindowsPath(const std::string& unixPath) {
  // Expects an absolute path: "/tmp/a" becomes "Z:\tmp\a".
  std::string out = "Z:" + unixPath;
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

std::string PelmoraExe() { return BuildDir() + "\\programs\\Pelmora.exe"; }
std::string PelmoraTestBuildExe() { return BuildDir() + "\\tests\\e2e\\PelmoraTestBuild.exe"; }
std::string TestProgram(const std::string& name) { return BuildDir() + "\\tests\\programs\\" + name + ".exe"; }

ScratchMedium::ScratchMedium(const std::string& name) {
  CreateDirectoryA(ScratchRoot, nullptr);
  // Process id and tick count keep the folders of parallel and successive runs apart.
  FDir = std::string(ScratchRoot) + "\\" + name + " " + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(GetTickCount());
  RemoveTree(FDir);
  if (!CreateDirectoryA(FDir.c_str(), nullptr)) ADD_FAILURE() << "cannot create " << FDir;
}

ScratchMedium::~ScratchMedium() { RemoveTree(FDir); }

std::string ScratchMedium::AddProgram(const std::string& source, const std::string& fileName) {
  const std::string target = Path(fileName);
  if (!CopyFileA(source.c_str(), target.c_str(), FALSE))
    ADD_FAILURE() << "cannot copy " << source << " to " << target << ": error " << GetLastError();
  return target;
}

void ScratchMedium::WriteFile(const std::string& relative, const std::string& content) {
  // Binary mode keeps line ends exactly as the test wrote them.
  std::ofstream out(Path(relative), std::ios::binary);
  out << content;
  if (!out) ADD_FAILURE() << "cannot write " << Path(relative);
}

// A missing file gives an empty string, just like an empty one; Exists() tells them apart.
std::string ScratchMedium::ReadFile(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

bool ScratchMedium::Exists(const std::string& relative) const {
  return GetFileAttributesA(Path(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void ScratchMedium::MakeDir(const std::string& relative) { CreateDirectoryA(Path(relative).c_str(), nullptr); }

Process::Process(const std::string& exe, const std::string& workDir, const std::string& args) {
  // The quotes are needed because scratch folder names contain a space. The arguments are appended
  // as they are, so the caller quotes those.
  std::string commandLine = "\"" + exe + "\"";
  if (!args.empty()) commandLine += " " + args;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                      workDir.empty() ? nullptr : workDir.c_str(), &startup, &FInfo)) {
    ADD_FAILURE() << "cannot start " << commandLine << ": error " << GetLastError();
    // Null handles mark a process that never started; WaitExit, Running and the destructor test
    // for them.
    FInfo = PROCESS_INFORMATION();
  }
}

Process::~Process() {
  if (!FInfo.hProcess) return;
  if (Running()) {
    TerminateProcess(FInfo.hProcess, 99);
    // TerminateProcess only requests the end. Waiting for it lets go of the program's file before
    // the medium is removed.
    WaitForSingleObject(FInfo.hProcess, 5000);
  }
  CloseHandle(FInfo.hThread);
  CloseHandle(FInfo.hProcess);
}

bool Process::WaitExit(DWORD timeoutMs, DWORD* exitCode) {
  if (!FInfo.hProcess) return false;
  // On a timeout exitCode keeps the caller's value.
  if (WaitForSingleObject(FInfo.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  GetExitCodeProcess(FInfo.hProcess, &code);
  if (exitCode) *exitCode = code;
  return true;
}

bool Process::Running() const { return FInfo.hProcess && WaitForSingleObject(FInfo.hProcess, 0) == WAIT_TIMEOUT; }

HWND WaitForWindow(DWORD pid, const char* className, const char* title, DWORD timeoutMs) {
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms.
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND found = FindNow(pid, className, title)) {
      // Found as soon as the title is set; let the window finish its set-up
      // before anyone reads or presses its controls.
      Sleep(150);
      return found;
    }
    if (GetTickCount() - start > timeoutMs) break;
    Sleep(50);
  }
  ADD_FAILURE() << "no window of class " << (className ? className : "*") << " titled " << (title ? title : "*")
                << " within " << timeoutMs << " ms";
  return nullptr;
}

// This is the class of dialogs in general, so any visible dialog of the process is accepted.
HWND WaitForMessageBox(DWORD pid, DWORD timeoutMs) { return WaitForWindow(pid, "#32770", nullptr, timeoutMs); }

// Success takes the full waitMs, while a window ends the wait at once.
bool NoWindowFor(DWORD pid, DWORD waitMs) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < waitMs) {
    if (FindNow(pid, nullptr, nullptr)) return false;
    Sleep(50);
  }
  return true;
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  // One more character than the text, for the terminating null that GetWindowText writes; the
  // resize below drops it.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(window, &text[0], length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

std::vector<Control> Controls(HWND window) {
  std::vector<Control> controls;
  // The enumeration also descends into children of children, so buttons inside panels are listed
  // too.
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&controls));
  return controls;
}

MessageBoxView ReadMessageBox(HWND box) {
  MessageBoxView view;
  view.Caption = WindowText(box);
  view.HasIcon = false;
  for (const Control& c : Controls(box)) {
    if (c.ClassName == "Button" && c.Visible) view.Buttons.push_back(StripAmpersands(c.Text));
    if (c.ClassName == "Static") {
      const LONG style = GetWindowLongA(c.Handle, GWL_STYLE);
      // Icon and text are both Static controls, so the style separates the icon and the id picks
      // the text.
      if ((style & SS_TYPEMASK) == SS_ICON)
        view.HasIcon = true;
      else if (c.Id == 0xFFFF)
        view.Text = c.Text;
    }
  }
  return view;
}

void PressButton(HWND window, const std::string& text) {
  for (const Control& c : Controls(window)) {
    if (c.ClassName == "Button" && StripAmpersands(c.Text) == text) {
      // Posted, not sent: a click that opens a modal box would keep SendMessage from returning
      // until the box is closed.
      PostMessageA(c.Handle, BM_CLICK, 0, 0);
      return;
    }
  }
  ADD_FAILURE() << "no button \"" << text << "\" in window \"" << WindowText(window) << "\"";
}

bool WaitGone(HWND window, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  // A hidden window counts as gone, even if it still exists.
  while (IsWindow(window) && IsWindowVisible(window)) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  return true;
}

void PressButtonAndWait(HWND window, const std::string& text) {
  PressButton(window, text);
  // Without this wait, a search for the next box could find the one just answered.
  if (!WaitGone(window)) ADD_FAILURE() << "window \"" << WindowText(window) << "\" stays after pressing " << text;
}

}  // namespace Rig
