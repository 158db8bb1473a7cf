// Finding the windows of another process and reading their texts, layout
// and state.
#include <gtest/gtest.h>

#include "tests/rig/Rig.h"
#include "tests/rig/RigPicture.h"

namespace Rig {

namespace {
// A window of another process that does not answer within this time is
// taken as hung: the read gives nothing rather than blocking the rig.
const UINT AnswerTimeout = 5000;

// Gives the fallback when the window does not answer in time. Callers for whom 0 is a real answer,
// such as the combo box readers, pass CB_ERR to tell the two apart.
LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, LRESULT fallback = 0) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, AnswerTimeout, &result)) return fallback;
  return static_cast<LRESULT>(result);
}

std::string Narrow(const std::wstring& wide) {
  // WideCharToMultiByte treats a length of 0 as an error, so empty text returns early.
  if (wide.empty()) return "";
  const int size =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  // The first call only measures and the second fills. As the length is passed explicitly, no
  // terminating null is counted or written.
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &text[0], size, nullptr, nullptr);
  return text;
}

// Carries the wanted process and the results through the LPARAM of an enumeration. CollectTopLevel
// takes a Pid of 0 as any process; CollectTaskbarEntry compares it as it stands.
struct TopLevelSearch {
  DWORD Pid;
  std::vector<HWND> Found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TopLevelSearch*>(param);
  // A visible window of no size shows nothing (the menu program's
  // application window, there for its taskbar entry).
  RECT r = {};
  GetWindowRect(window, &r);
  if (IsWindowVisible(window) && r.right > r.left && r.bottom > r.top &&
      (!search->Pid || ProcessOf(window) == search->Pid))
    search->Found.push_back(window);
  // TRUE keeps the enumeration going; FALSE would end it at this window.
  return TRUE;
}

// Runs for each descendant, not just direct children. The rectangle is relative to the control's
// immediate parent, so for a nested control it is not in the coordinates of the window given to
// Controls. Visible is false also when a parent is hidden, while Enabled tells only the control's
// own state.
BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
  HWND parent = GetAncestor(window, GA_PARENT);
  reinterpret_cast<std::vector<Control>*>(param)->push_back(Control{
      window, GetDlgCtrlID(window), ClassOf(window), KindOf(window), Text(window), GetWindowLongW(window, GWL_STYLE),
      IsWindowVisible(window) != 0, IsWindowEnabled(window) != 0, RectIn(window, parent)});
  return TRUE;
}

// A null class name or title matches anything; otherwise the comparison is exact, including case.
bool Matches(HWND window, const char* className, const char* title) {
  return (!className || ClassOf(window) == className) && (!title || Text(window) == title);
}

std::string Describe(const char* className, const char* title) {
  return std::string("a window of class ") + (className ? className : "(any)") + " titled " +
         (title ? "\"" + std::string(title) + "\"" : "(any)");
}
}  // namespace

// Gives an empty string when the window no longer exists, since the buffer starts zeroed.
std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::wstring WideText(HWND window) {
  // A title bar's text lives with the window manager and is read without
  // asking the program, so a busy program cannot hold a search up; a
  // control's text only its program knows.
  if (!(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
    // A title longer than 1023 characters is cut, as the last place holds the terminating null.
    wchar_t title[1024] = {};
    return std::wstring(title, static_cast<size_t>(GetWindowTextW(window, title, 1024)));
  }
  const LRESULT length = Ask(window, WM_GETTEXTLENGTH);
  // One place more than the length, for the null that WM_GETTEXT writes. For "OK" the length is 2,
  // the buffer 3, and the answer 2 trims the null off again.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = Ask(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
  // The length asked for first may exceed the real one, so the count actually copied decides; no
  // answer gives empty text.
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

std::string Text(HWND window) { return Narrow(WideText(window)); }

// Drops every ampersand, doubled ones too: "E&xit" becomes "Exit", and "A && B" becomes "A  B"
// with two spaces. Texts compare reliably only when both sides go through here, as in FindControl.
std::string WithoutAmpersands(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  return out;
}

// An invalid window gives 0.
DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

// Lists only visible windows that have a size; a pid of 0 lists those of all processes, as
// DescribeScreen does.
std::vector<HWND> TopLevelWindows(DWORD pid) {
  TopLevelSearch search{pid, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

namespace {
// A named CALLBACK function, not a lambda: on i686 the enumeration calls
// its function with the stdcall convention, which a lambda's conversion to
// a function pointer cannot give.
BOOL CALLBACK CollectTaskbarEntry(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<TopLevelSearch*>(param);
  const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  // The taskbar's rule: a visible window that is not a tool window and either has no owner or asks
  // for an entry with WS_EX_APPWINDOW. Size is not checked, so an application window of no size,
  // which TopLevelWindows leaves out, is found here.
  if (IsWindowVisible(window) && ProcessOf(window) == found->Pid && !(exStyle & WS_EX_TOOLWINDOW) &&
      (!GetWindow(window, GW_OWNER) || (exStyle & WS_EX_APPWINDOW)))
    found->Found.push_back(window);
  return TRUE;
}
}  // namespace

std::vector<HWND> TaskbarEntries(DWORD pid) {
  TopLevelSearch search{pid, {}};
  EnumWindows(CollectTaskbarEntry, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

void ActivateTaskbarEntry(HWND entry) {
  // As the system switches to a window: one that is disabled, as an owner
  // is while a box or dialog it owns shows, hands over to the last of its
  // popups that was active.
  SetForegroundWindow(IsWindowEnabled(entry) ? entry : GetLastActivePopup(entry));
}

// STATIC is a system class, so none needs registering. The window belongs to the thread that makes
// it, and only that thread can destroy it: construct and destroy the object on the same one.
OtherWindow::OtherWindow(Here at)
    : FWindow(CreateWindowExA(0, "STATIC", "Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)) {
  if (!FWindow) {
    ADD_FAILURE_AT(at.File, at.Line) << "cannot make a window of the rig's own: " << GetLastError();
    return;
  }
  SetForegroundWindow(FWindow);
  WaitUntil(
      "the rig's own window to take the foreground",
      [&] {
        // This thread has no message loop of its own: let its window take
        // the activation messages.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        return GetForegroundWindow() == FWindow;
      },
      DefaultWait, at);
}

OtherWindow::~OtherWindow() {
  if (FWindow) DestroyWindow(FWindow);
}

HWND FindWindowOf(DWORD pid, const char* className, const char* title) {
  for (HWND window : TopLevelWindows(pid))
    if (Matches(window, className, title)) return window;
  return nullptr;
}

HWND WaitForWindow(DWORD pid, const char* className, const char* title, DWORD timeoutMs, Here at) {
  HWND found = nullptr;
  WaitUntil(
      Describe(className, title) + " of process " + std::to_string(pid),
      [&] {
        // Searched afresh each round, as a window found earlier may have closed or been replaced.
        found = FindWindowOf(pid, className, title);
        return found && Settled(found);
      },
      timeoutMs, at);
  // When the wait runs out, found may still hold a window that never answered; asking again keeps
  // such a window from the caller.
  return found && Settled(found) ? found : nullptr;
}

bool WaitGone(HWND window, DWORD timeoutMs, Here at) {
  // The title is read before the wait, while the window still exists to give it. A window that is
  // merely hidden also counts as gone.
  const std::string what = "window \"" + Text(window) + "\" to go";
  return WaitUntil(
      what, [&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs, at);
}

// Succeeds only if the program ends without a window being seen; the first one seen ends the wait.
bool NoWindowUntilExit(Process& program, DWORD timeoutMs, Here at) {
  std::string seen;
  const bool ended = Poll(
      [&] {
        for (HWND window : TopLevelWindows(program.Pid())) seen = ClassOf(window) + " \"" + Text(window) + "\"";
        return !seen.empty() || !program.Running();
      },
      timeoutMs);
  // Checked before ended, because the poll also succeeds when a window appears.
  if (!seen.empty()) {
    ADD_FAILURE_AT(at.File, at.Line) << "the program showed a window: " << seen << "\n" << DescribeScreen();
    return false;
  }
  if (!ended) ADD_FAILURE_AT(at.File, at.Line) << "the program did not end within " << timeoutMs << " ms";
  return ended;
}

// WM_NULL has no effect, but it is answered only once the window's thread handles messages, so an
// answer shows that the thread is not still busy setting up. A window that is hung or gone gives
// false.
bool Settled(HWND window) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, AnswerTimeout, &ignored) != 0;
}

SIZE ClientSize(HWND window) {
  RECT rect = {};
  GetClientRect(window, &rect);
  // A client rectangle starts at 0,0, so its right and bottom are the width and height.
  return SIZE{rect.right, rect.bottom};
}

// Position, then size: left 10, top 20, right 110, bottom 50 reads "10,20 100x30".
std::string Describe(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.right - rect.left) +
         "x" + std::to_string(rect.bottom - rect.top);
}

RECT RectIn(HWND control, HWND window) {
  RECT rect = {};
  GetWindowRect(control, &rect);
  // Maps the two corners from screen coordinates, which the null window stands for, to the client
  // coordinates of the window.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

ControlKind KindOf(HWND control) {
  const std::string kind = ClassOf(control);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  if (kind == "Button") {
    // The button types are numbers in the low bits, not separate flags, so the style is masked and
    // compared whole.
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        return ControlKind::PushButton;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return ControlKind::RadioButton;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
        return ControlKind::CheckBox;
      case BS_GROUPBOX:
        return ControlKind::GroupBox;
      // Owner-drawn buttons end here too, so a search for a push button does not find them.
      default:
        return ControlKind::Other;
    }
  }
  if (kind == "Static") {
    switch (style & SS_TYPEMASK) {
      case SS_ICON:
        return ControlKind::Icon;
      case SS_BITMAP:
      case SS_ENHMETAFILE:
      case SS_BLACKRECT:
      case SS_GRAYRECT:
      case SS_WHITERECT:
      case SS_OWNERDRAW:
        return ControlKind::Picture;
      // The text styles, and any static style not named above.
      default:
        return ControlKind::Label;
    }
  }
  if (kind == "ComboBox") return ControlKind::ComboBox;
  if (kind == "Edit") return ControlKind::Edit;
  return ControlKind::Other;
}

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
      return "push button";
    case ControlKind::RadioButton:
      return "radio button";
    case ControlKind::CheckBox:
      return "check box";
    case ControlKind::GroupBox:
      return "group box";
    case ControlKind::Label:
      return "label";
    case ControlKind::Icon:
      return "icon";
    case ControlKind::Picture:
      return "picture";
    case ControlKind::ComboBox:
      return "combo box";
    case ControlKind::Edit:
      return "edit field";
    case ControlKind::Other:
      break;
  }
  return "control";
}

// Includes nested and hidden controls; callers that care check Visible themselves.
std::vector<Control> Controls(HWND window) {
  std::vector<Control> controls;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&controls));
  return controls;
}

std::vector<Control> ControlsOfKind(HWND window, ControlKind kind) {
  std::vector<Control> controls;
  for (const Control& c : Controls(window))
    if (c.Kind == kind) controls.push_back(c);
  return controls;
}

// Takes the first match, even one that is hidden or disabled. Ampersands on either side are
// ignored, but case counts. When nothing matches, a test failure is recorded and null returned, so
// callers need only skip their action.
HWND FindControl(HWND window, ControlKind kind, const std::string& text, Here at) {
  for (const Control& c : Controls(window))
    if (c.Kind == kind && WithoutAmpersands(c.Text) == WithoutAmpersands(text)) return c.Handle;
  ADD_FAILURE_AT(at.File, at.Line) << "no " << KindName(kind) << " \"" << text << "\" in window \"" << Text(window)
                                   << "\"\n"
                                   << DescribeScreen();
  return nullptr;
}

// Searches nested controls as well, unlike GetDlgItem; where an id repeats, the first one
// enumerated wins.
HWND ControlById(HWND window, int id, Here at) {
  for (const Control& c : Controls(window))
    if (c.Id == id) return c.Handle;
  ADD_FAILURE_AT(at.File, at.Line) << "no control with id " << id << " in window \"" << Text(window) << "\"\n"
                                   << DescribeScreen();
  return nullptr;
}

// An indeterminate box, or one that does not answer, counts as not checked.
bool IsChecked(HWND button) { return Ask(button, BM_GETCHECK) == BST_CHECKED; }
bool IsEnabled(HWND window) { return IsWindowEnabled(window) != 0; }
bool IsVisible(HWND window) { return IsWindowVisible(window) != 0; }

// GetFocus knows only the calling thread's focus, so the thread owning the window is asked. The
// result may lie in another window of that thread, which is why PressKey checks it with IsChild.
HWND Focused(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// Reads the screen itself, so a window covering this point gives its colour instead.
COLORREF PixelAt(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  TWindowDC screen(nullptr);
  return GetPixel(screen.Get(), point.x, point.y);
}

std::vector<COLORREF> Pixels(HWND window, const RECT& area) {
  POINT origin{area.left, area.top};
  ClientToScreen(window, &origin);
  Picture shot(area.right - area.left, area.bottom - area.top);
  shot.CopyFromScreen(origin.x, origin.y);
  std::vector<COLORREF> pixels;
  // Row by row from the top: in an area 10 wide, the pixel at column 3 of row 2 is number 23, both
  // counted from 0. The list is empty if the picture could not be made.
  for (int i = 0; i < shot.Count(); ++i) pixels.push_back(shot.Colour(i));
  return pixels;
}

int ComboCount(HWND combo) { return static_cast<int>(Ask(combo, CB_GETCOUNT, 0, 0, CB_ERR)); }

std::wstring ComboItemWide(HWND combo, int index) {
  const LRESULT length = Ask(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0, CB_ERR);
  // Covers an index out of range as well as no answer, before the length is used as a size.
  if (length == CB_ERR) return L"";
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = Ask(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]), CB_ERR);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  const int count = ComboCount(combo);
  // A combo box that does not answer gives a count of CB_ERR, which is negative, so the loop does
  // not run.
  for (int i = 0; i < count; ++i) items.push_back(Narrow(ComboItemWide(combo, i)));
  return items;
}

// CB_ERR means either that nothing is selected or that no answer came.
int ComboSelection(HWND combo) { return static_cast<int>(Ask(combo, CB_GETCURSEL, 0, 0, CB_ERR)); }

void SelectComboItem(HWND combo, int index, Here at) {
  // On success CB_SETCURSEL answers with the index it set.
  if (Ask(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0, CB_ERR) != index) {
    ADD_FAILURE_AT(at.File, at.Line) << "cannot select item " << index << " of a combo box with " << ComboCount(combo)
                                     << " items";
    return;
  }
  // CB_SETCURSEL tells nobody; a pick with the mouse notifies the parent.
  PostMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

}  // namespace Rig
