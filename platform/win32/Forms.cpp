// Forms on Win32: the form's window, its procedure, painting and the modal
// loop.
//
// A form is a top-level window of our own class with the dialog manager's
// default processing (DefDlgProc, and DLGWINDOWEXTRA bytes for it), so it
// behaves as every dialog of the system: the modal loop passes messages
// through IsDialogMessage, which gives Tab and Shift+Tab, the arrow keys
// within a group of radio buttons, Alt plus an underlined letter, Enter
// (the focused push button, or the default one named with DM_SETDEFID)
// and Esc (WM_COMMAND IDCANCEL). Panels and frames are windows of another
// class of our own with the form's handling but the plain default
// processing. The windowed controls themselves are win32/Controls.cpp.
//
// The window procedures are an edge: they turn the system's notifications
// into calls of the portable controls and let no exception through (an
// error of an event handler is shown by the standard report).
#include <exception>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/StdCtrls.h"
#include "platform/win32/DialogKeys.h"
#include "platform/win32/ExceptionErrorText.h"
#include "platform/win32/Owned.h"
#include "platform/win32/Win32Forms.h"
#include "platform/win32/Win32Graphics.h"

namespace Win32Forms {

using namespace Win32Graphics;

const wchar_t FormClassName[] = L"PelmoraForm";
const wchar_t PanelClassName[] = L"PelmoraPanel";

TWinControl* ControlOf(HWND window) { return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

namespace {

// The program's visible windows other than the modal form, disabled for
// the time of its showing.
BOOL CALLBACK DisableOther(HWND window, LPARAM param) {
  auto* state = reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(param);
  if (window != state->first && IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    state->second.push_back(window);
  }
  return TRUE;
}

// A message of our own: report the error a painting met, after the paint.
const UINT ReportPaintError = WM_APP + 0x50;
std::exception_ptr PendingPaintError;

// Our windows' extra bytes after the dialog manager's: whether the window
// has been painted before.
int PaintedOffset(const TWinControl& control) { return control.WindowKind() == TWindowKind::Form ? DLGWINDOWEXTRA : 0; }

// Paints the window's background and graphic children. A repaint goes
// through a bitmap, so nothing flickers: the bitmap covers only the area to
// paint (its origin moved to that area's corner), not the whole client,
// which for a tall menu would be many megabytes at every repaint. The
// first paint, as the window first shows, has nothing of it on the screen
// to flicker over, and paints straight into the window, as a plain dialog
// does (under Wine the window's surface is a memory bitmap already, so a
// bitmap of our own only added its making and a copy to the start-up). An
// error is kept to be reported after the paint: a message box from inside
// WM_PAINT would run while the window is half painted, and again at each
// repaint its own showing causes. A painting that fails fails again at
// every repaint, so only the program's first painting error is reported.
void Paint(TWinControl& control, HWND window) {
  static bool reported = false;
  TPaintDC dc(window);
  const RECT& area = dc.Area();
  const TRect clip{area.left, area.top, area.right, area.bottom};
  if (!dc.Get() || clip.Width() <= 0 || clip.Height() <= 0) return;
  try {
    const int painted = PaintedOffset(control);
    if (!GetWindowLongPtrA(window, painted)) {
      SetWindowLongPtrA(window, painted, 1);
      TGdiCanvas canvas(dc.Get());
      control.PaintWindow(canvas, clip);
      return;
    }
    TOwned<MemoryDC> memory(CreateCompatibleDC(dc.Get()));
    TOwned<GdiObject> bitmap(CreateCompatibleBitmap(dc.Get(), clip.Width(), clip.Height()));
    if (!memory || !bitmap) return;
    TSelectObject selected(memory.Get(), bitmap.Get());
    SetViewportOrgEx(memory.Get(), -clip.Left, -clip.Top, nullptr);
    TGdiCanvas canvas(memory.Get());
    control.PaintWindow(canvas, clip);
    BitBlt(dc.Get(), clip.Left, clip.Top, clip.Width(), clip.Height(), memory.Get(), clip.Left, clip.Top, SRCCOPY);
  } catch (...) {
    if (reported) return;
    reported = true;
    PendingPaintError = std::current_exception();
    PostMessageA(window, ReportPaintError, 0, 0);
  }
}

TPoint ClientPoint(LPARAM lParam) {
  return TPoint{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Handles the messages the portable controls care about; false leaves the
// message to the dialog manager's default processing.
bool HandleMessage(TWinControl& control, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  static TControl* pressed = nullptr;  // the graphic control the mouse went down on
  TCustomForm* form = control.WindowKind() == TWindowKind::Form ? static_cast<TCustomForm*>(&control) : nullptr;
  result = 0;
  switch (message) {
    case WM_COMMAND: {
      HWND child = reinterpret_cast<HWND>(lParam);
      if (child) {
        TWinControl* target = ControlOf(child);
        if (!target || GetParent(child) != window) return false;
        if (target->WindowKind() == TWindowKind::ComboBox) {
          // The user picked an entry.
          if (HIWORD(wParam) == CBN_SELCHANGE)
            static_cast<TComboBox*>(target)->SetItemIndex(static_cast<int>(SendMessageA(child, CB_GETCURSEL, 0, 0)));
        } else if (HIWORD(wParam) == BN_CLICKED) {
          target->UserClick();
        }
        return true;
      }
      if (form && LOWORD(wParam) == IDOK) form->PressEnter();
      if (form && LOWORD(wParam) == IDCANCEL) form->PressEscape();
      return form != nullptr;
    }
    case DialogKeys::KeyMessage:
      if (form) DialogKeys::ApplyKeyOfQueue(*form, window, wParam);
      return true;
    case WM_CLOSE:
      if (form) form->Close();
      return true;
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_PAINT:
      Paint(control, window);
      return true;
    case ReportPaintError:
      // Raised here for the standard report, outside any paint.
      if (PendingPaintError) std::rethrow_exception(std::exchange(PendingPaintError, nullptr));
      return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      TWinControl* child = ControlOf(reinterpret_cast<HWND>(lParam));
      if (!child) return false;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, ColorRef(child->Font().Color));
      SetBkColor(dc, ColorRef(child->Color()));
      result = reinterpret_cast<LRESULT>(BrushHandle(child->Color()));
      return true;
    }
    case WM_LBUTTONDOWN:
      pressed = control.ControlAtPos(ClientPoint(lParam));
      return pressed != nullptr;
    case WM_LBUTTONUP: {
      TControl* target = control.ControlAtPos(ClientPoint(lParam));
      const bool clicked = target && target == pressed;
      pressed = nullptr;
      if (clicked) target->UserClick();
      return clicked;
    }
    case WM_SETCURSOR: {
      int cursor = Screen ? Screen->Cursor() : 0;
      if (cursor == 0 && LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == window) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        if (TControl* target = control.ControlAtPos(TPoint{p.x, p.y})) cursor = target->Cursor();
      }
      if (cursor == 0) return false;
      SetCursor(CursorHandle(cursor));
      result = TRUE;
      return true;
    }
    case WM_GETMINMAXINFO: {
      // A tall menu may be taller than the screen; the window takes the
      // size the form asks for.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMaxTrackSize.x = info->ptMaxSize.x = 32767;
      info->ptMaxTrackSize.y = info->ptMaxSize.y = 32767;
      return true;
    }
    default:
      return false;
  }
}

// True when the message was handled, with its result.
bool Handled(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  TWinControl* control = ControlOf(window);
  if (!control) return false;
  try {
    return HandleMessage(*control, window, message, wParam, lParam, result);
  } catch (const std::exception& e) {
    // Nothing may unwind through the system's frames.
    if (Application) Application->ShowException(e);
  } catch (...) {
  }
  result = 0;
  return true;
}

LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  return Handled(window, message, wParam, lParam, result) ? result : DefDlgProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  return Handled(window, message, wParam, lParam, result) ? result : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void RegisterWindowClasses() {
  static bool registered = false;
  if (registered) return;
  // Wide windows: their texts keep every character (see Application.cpp).
  WNDCLASSW windowClass = {};
  windowClass.style = CS_DBLCLKS;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  const struct {
    const wchar_t* Name;
    WNDPROC Proc;
    int Extra;
  } classes[] = {{FormClassName, FormWindowProc, DLGWINDOWEXTRA + static_cast<int>(sizeof(LONG_PTR))},
                 {PanelClassName, PanelWindowProc, static_cast<int>(sizeof(LONG_PTR))}};
  for (const auto& c : classes) {
    windowClass.lpfnWndProc = c.Proc;
    windowClass.cbWndExtra = c.Extra;
    windowClass.lpszClassName = c.Name;
    if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      RaiseLastError("Cannot register a window class");
  }
  registered = true;
}

void RunModal(TCustomForm& form, HWND window) {
  std::pair<HWND, std::vector<HWND>> disabled(window, {});
  EnumThreadWindows(GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(&disabled));
  HWND previous = GetActiveWindow();
  ShowWindow(window, SW_SHOWNORMAL);
  // Showing it activates it, which mostly makes it the foreground window.
  if (GetForegroundWindow() != window) SetForegroundWindow(window);
  // Activated, the dialog manager focuses the first tab stop: often the
  // initial control already.
  if (TWinControl* first = form.InitialFocus())
    if (!first->Focused()) first->SetFocus();

  {
    DialogKeys::TShowing showing(form, window);
    MSG message;
    while (form.ModalResult() == ModalResults::None) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got == 0 || got == -1) {
        // Someone asked the program to end: leave the loop that owns the
        // message to it, and this showing with Cancel.
        if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
        form.SetModalResult(ModalResults::Cancel);
        break;
      }
      // The form's keys become KeyMessages once the hook is installed
      // (DialogKeys.cpp); until then, or without it, they are applied here.
      if (showing.Taken(message)) continue;
      if (IsDialogMessageW(window, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  for (auto it = disabled.second.rbegin(); it != disabled.second.rend(); ++it) EnableWindow(*it, TRUE);
  ShowWindow(window, SW_HIDE);
  if (previous && previous != window && IsWindow(previous)) SetActiveWindow(previous);
}

}  // namespace Win32Forms
