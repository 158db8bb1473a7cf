#pragma once
// The end-to-end rig of both programs: starts the real programs under Wine
// and drives their windows from this second process, as a person would:
// find the window, read its texts and layout, press its buttons, pick from
// its lists, type Enter or Esc, click into it, answer its message boxes.
//
// How to use it:
// - Waits poll for a condition (a window that is visible and has come back
//   to its message loop, a control, a file's contents) and never sleep a
//   fixed time. A wait that runs out fails the test at the line that
//   called the rig, naming what it waited for and listing the windows on
//   the screen with their controls and texts.
// - Every function that can fail takes a trailing `Here` that defaults to
//   the caller's file and line (the compiler's __builtin_FILE/LINE), so a
//   test never passes it. A test helper that calls the rig can take a
//   `Here` of its own and pass it on.
// - Texts are read with WM_GETTEXT and CB_GETLBTEXT in their wide forms,
//   which also work for combo boxes, edit fields and controls of another
//   process (GetWindowText does not), and are given in the ANSI code page
//   (1252 here), the bytes the programs read from their configuration.
// - Clicks, keys and notifications are posted, never sent: a click that
//   opens a nested modal box must not block the rig.
// - Positions are in the client coordinates of the window the test names,
//   as the layouts of the dialogs are given.
// - A Process still running when it goes out of scope is terminated;
//   scratch folders are removed with everything in them.
//
//   Rig::ScratchMedium medium("classic dialog");  // C:\pelmora-e2e\classic dialog <pid>-<tick>
//   medium.WriteFile("Pelmora.ini", ini);
//   Rig::Process menu(medium.AddProgram(Rig::PelmoraExe(), "Pelmora.exe"), medium.Dir());
//   HWND dialog = Rig::WaitForWindow(menu.Pid(), nullptr, "Quellon Setup");
//   HWND viewer = Rig::FindControl(dialog, Rig::ControlKind::RadioButton, "Viewer");
//   EXPECT_TRUE(Rig::IsChecked(viewer));
//   EXPECT_EQ(40, Rig::RectIn(viewer, dialog).top);
//   Rig::PressKey(dialog, VK_ESCAPE);
//   EXPECT_TRUE(Rig::WaitGone(dialog));
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/Owned.h"

namespace Rig {

// Where a test called the rig; defaults to the caller's position.
struct Here {
  Here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) : File(file), Line(line) {}
  const char* File;
  int Line;
};

// How long a wait gives a program: long enough for a loaded machine.
const DWORD DefaultWait = 20000;
// A time limit as this build's tests take it: multiplied by
// PELMORA_TEST_TIME_FACTOR, which the builds for an emulated machine raise.
// The rig's waits take their limits through it.
DWORD Scaled(DWORD timeoutMs);

// --- Waiting ---------------------------------------------------------------

// Polls until done() holds; false after timeoutMs. Reports nothing.
bool Poll(const std::function<bool()>& done, DWORD timeoutMs = DefaultWait);
// Like Poll, but a timeout fails the test at the caller's line with what
// was awaited and the windows seen.
bool WaitUntil(const std::string& what, const std::function<bool()>& done, DWORD timeoutMs = DefaultWait, Here at = {});
// The visible top-level windows with their controls, one per line, for
// failure messages.
std::string DescribeScreen();

// --- Files and folders ---------------------------------------------------

// The Windows path of a Linux path under Wine's Z: drive.
std::string WindowsPath(const std::string& unixPath);
std::string Quoted(const std::string& path);
// The folder that holds the build's programs, from the test's own path
// (<build>\tests\<folder>\...\<test>.exe).
std::string BuildDir();
std::string PelmoraExe();           // the menu program
std::string PelmoraTestBuildExe();  // the menu program with the test-only action kinds
// A program of tests/programs by target name, e.g. "testprog_record".
std::string TestProgram(const std::string& name);
// The temporary folder of this process, with a trailing backslash.
std::string TempFolder();

bool FileExists(const std::string& path);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content, Here at = {});
// The names in a folder, without "." and "..".
std::vector<std::string> FolderEntries(const std::string& folder);
// Removes a file, or a folder with everything in it.
void RemoveTree(const std::string& path);
// The "name=value" lines of a record file.
std::map<std::string, std::string> ReadRecord(const std::string& path);

// A fresh folder for one test, removed with everything in it at the end.
class ScratchFolder {
 public:
  // Exactly this folder (no trailing backslash), emptied first.
  explicit ScratchFolder(const std::string& path, Here at = {});
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Dir() const { return FDir; }
  std::string Path(const std::string& relative) const { return FDir + "\\" + relative; }
  // Copies a program into the folder under the given file name; returns
  // its full path.
  std::string AddProgram(const std::string& source, const std::string& fileName, Here at = {});
  void WriteFile(const std::string& relative, const std::string& content, Here at = {});
  std::string ReadFile(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // Makes a folder inside; returns its path.
  std::string MakeDir(const std::string& relative, Here at = {});

 private:
  std::string FDir;
};

// A medium folder below C:\pelmora-e2e named "<name> <pid>-<tick>": every
// path holds a space, as on many real media.
class ScratchMedium : public ScratchFolder {
 public:
  explicit ScratchMedium(const std::string& name, Here at = {});
};

// Sets environment variables of this process for a scope, so that the
// programs it starts inherit them, and puts the old values back.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const std::string& name, const std::string& value) { Set(name, value); }
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  void Set(const std::string& name, const std::string& value);

 private:
  struct Saved {
    std::string Name;
    bool Existed;
    std::string Value;
  };
  std::vector<Saved> FSaved;
};

// --- Processes -------------------------------------------------------------

// Inherited: the program writes where the rig writes. Captured: its
// standard output and error go to a file that CapturedOutput reads.
enum class Streams { Inherited, Captured };

class Process {
 public:
  // Starts "exe" (quoted on the command line, then args) in workDir (empty:
  // the rig's own folder).
  Process(const std::string& exe, const std::string& workDir, const std::string& args = "",
          Streams streams = Streams::Inherited, Here at = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return FProcess.Valid(); }
  DWORD Pid() const { return FPid; }
  HANDLE Handle() const { return FProcess.Get(); }
  // Waits for the exit; true and the exit code when it came in time.
  bool WaitExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
  bool Running() const;
  // Ends the program if it still runs.
  void Terminate();
  // What the program has written so far (Streams::Captured only).
  std::string CapturedOutput() const;

 private:
  TOwned<KernelHandle> FProcess;
  DWORD FPid = 0;
  std::string FOutputPath;
  TOwned<FileHandle> FOutput;
};

// --- Windows ---------------------------------------------------------------

std::string ClassOf(HWND window);
// The text as WM_GETTEXT gives it (wide, converted to the ANSI code page).
std::string Text(HWND window);
std::wstring WideText(HWND window);
std::string WithoutAmpersands(const std::string& text);
DWORD ProcessOf(HWND window);

// The top-level windows of a process that a person can see (pid 0: of
// every process): visible, with an area.
std::vector<HWND> TopLevelWindows(DWORD pid);
// A visible top-level window of the process with that class (null: any)
// and exact title (null: any), or null.
HWND FindWindowOf(DWORD pid, const char* className, const char* title);
// True once the window's thread has come back to its message loop: a
// window is visible from the end of its creation or WM_INITDIALOG on, but
// its program may still be setting it up until it next reads messages.
bool Settled(HWND window);
// Waits until such a window is visible and its thread has come back to its
// message loop (so its set-up is complete). Fails and returns null after
// timeoutMs.
HWND WaitForWindow(DWORD pid, const char* className, const char* title, DWORD timeoutMs = DefaultWait, Here at = {});
// Waits until the window is destroyed or hidden; fails after timeoutMs.
bool WaitGone(HWND window, DWORD timeoutMs = DefaultWait, Here at = {});
// Waits for the program's end and fails if it shows a visible window before
// that (or does not end in time). True when it ended without one.
bool NoWindowUntilExit(Process& program, DWORD timeoutMs = DefaultWait, Here at = {});

// Client size of a window.
SIZE ClientSize(HWND window);
// A control's rectangle in the client coordinates of another window (its
// parent, its dialog, ...).
RECT RectIn(HWND control, HWND window);
// A rectangle as "left,top widthxheight", to compare a layout in one line.
std::string Describe(const RECT& rect);

enum class ControlKind { PushButton, RadioButton, CheckBox, GroupBox, Label, Icon, Picture, ComboBox, Edit, Other };
ControlKind KindOf(HWND control);
const char* KindName(ControlKind kind);

struct Control {
  HWND Handle;
  int Id;
  std::string ClassName;
  ControlKind Kind;
  std::string Text;
  LONG Style;
  bool Visible;
  bool Enabled;
  RECT Rect;  // in the parent's client coordinates
};
// Every control of the window, its panels' controls included, in Z order
// (for a dialog: the tab order).
std::vector<Control> Controls(HWND window);
std::vector<Control> ControlsOfKind(HWND window, ControlKind kind);
// The control with that kind and text ('&' ignored); fails when there is none.
HWND FindControl(HWND window, ControlKind kind, const std::string& text, Here at = {});
// The control with that id; fails when there is none.
HWND ControlById(HWND window, int id, Here at = {});

bool IsChecked(HWND button);  // BM_GETCHECK: radio buttons and check boxes
bool IsEnabled(HWND window);
bool IsVisible(HWND window);
// The control that has the keyboard focus in the window's thread, or null.
HWND Focused(HWND window);
// The colour on the screen at a point of the window's client area.
COLORREF PixelAt(HWND window, int x, int y);
// The colours on the screen of an area of the window's client area, row by
// row.
std::vector<COLORREF> Pixels(HWND window, const RECT& area);

// Combo boxes.
int ComboCount(HWND combo);
std::vector<std::string> ComboItems(HWND combo);
std::wstring ComboItemWide(HWND combo, int index);
int ComboSelection(HWND combo);  // -1: none
// Selects an item (CB_SETCURSEL) and tells the parent, as a pick with the
// mouse does (CBN_SELCHANGE); the notification is posted.
void SelectComboItem(HWND combo, int index, Here at = {});

// --- Input -----------------------------------------------------------------

// A click on a button (BM_CLICK, posted).
void Press(HWND button);
// Presses the push button with that text ('&' ignored) in the window.
void PressButton(HWND window, const std::string& text, Here at = {});
// Presses it and waits until the window has gone, so that the next wait
// cannot find the same window again.
void PressButtonAndWait(HWND window, const std::string& text, Here at = {});
// A key pressed and released (e.g. VK_RETURN, VK_ESCAPE), posted to the
// focused control of the window or, without one, to the window.
void PressKey(HWND window, UINT virtualKey);
// Alt plus a letter, as TranslateMessage hands it on (WM_SYSCHAR with the
// Alt bit), posted to the focused control of the window or to the window.
void PressAltLetter(HWND window, char letter);
// WM_CLOSE, as a program or the task bar closes a window.
void Close(HWND window);
// The close box of the title bar or Close of the system menu (SC_CLOSE).
void CloseBox(HWND window);
// A left click at a point of the window's client area, delivered where a
// click of the mouse lands: to the deepest visible, enabled control under
// the point, or past a control that lets clicks through (a label, a
// picture, a group box) to its parent. Fails when the point lies outside.
void ClickAt(HWND window, int x, int y, Here at = {});

// --- The taskbar -----------------------------------------------------------

// The process's taskbar entries, by the rule the taskbar goes by (and
// Alt+Tab): a visible top-level window that is unowned or marked as an app
// window (WS_EX_APPWINDOW), and not a tool window (WS_EX_TOOLWINDOW). An
// entry need not be a window a person can see: TopLevelWindows leaves out
// one without an area.
std::vector<HWND> TaskbarEntries(DWORD pid);
// A click on the entry: the taskbar, in the foreground while clicked,
// hands the foreground to the entry's window, or, when that is disabled
// (an owner while its box or dialog shows), to its last active popup.
void ActivateTaskbarEntry(HWND entry);

// A window of the rig's own that takes the foreground, as the window of
// another program does when the user clicks it (the Explorer window that
// opens with a medium); it goes at the end of the scope.
class OtherWindow {
 public:
  explicit OtherWindow(Here at = {});
  ~OtherWindow();
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  HWND Handle() const { return FWindow; }

 private:
  HWND FWindow;
};

// --- Message boxes ---------------------------------------------------------

// What a person sees in a message box.
struct MessageBoxView {
  std::string Caption;
  std::string Text;
  std::vector<std::string> Buttons;  // texts without '&', in tab order
  bool HasIcon = false;
  // The standard icon it shows, recognised by its pixels on the screen:
  // "error", "warning", "information", "question", or "" for none or
  // another picture.
  std::string Icon;
  HWND Owner = nullptr;
};
bool IsMessageBox(HWND window);
MessageBoxView ReadMessageBox(HWND box);
// Waits for a message box of the process.
HWND WaitForMessageBox(DWORD pid, DWORD timeoutMs = DefaultWait, Here at = {});
// Waits for the next message box of the process, reads it, presses the
// button and waits until the box has gone.
MessageBoxView AnswerMessageBox(DWORD pid, const std::string& button = "OK", Here at = {});

// A run from start to end.
struct Outcome {
  bool Ended = false;  // false: still running at the time limit, then ended by the rig
  DWORD ExitCode = 0;
  std::vector<MessageBoxView> Boxes;  // in the order shown
  std::string Output;                 // with Streams::Captured
};
// Runs the program to its end, answering every message box it shows with
// its default button (as Enter would).
Outcome RunAnswering(const std::string& exe, const std::string& args, const std::string& workDir = "",
                     Streams streams = Streams::Inherited, DWORD timeoutMs = 30000, Here at = {});
// The outcome in one line, for failure messages.
std::string Describe(const Outcome& outcome);

}  // namespace Rig
