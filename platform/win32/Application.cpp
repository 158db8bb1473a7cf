// The application object on Win32: a top-level window that owns the forms
// and message boxes and that worker threads post to when they finish. It is
// never seen itself: a zero-sized popup, shown only while a form or box it
// owns shows, so that the program then has one taskbar entry (and one
// Alt+Tab entry) with the application's title, which finds the program's
// windows again when another program's window covers them.
#include "platform/Application.h"

#include <windows.h>
// windows.h makes MessageBox a macro for MessageBoxA; our own
// Platform::MessageBox must keep its name.
#undef MessageBox

#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Thread.h"
#include "platform/win32/ExceptionErrorText.h"
#include "platform/win32/WideText.h"

namespace {
const wchar_t AppWindowClass[] = L"PelmoraApplication";

LRESULT CALLBACK AppWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A finished worker posts WM_NULL here to wake the main thread. Running
  // the queued completion calls from the window procedure means they also
  // run while a message box or dialog spins its own modal loop, so the
  // worker is never held up until our polling loop comes round again.
  if (message == WM_NULL) {
    Platform::CheckSynchronize();
    return 0;
  }
  // The taskbar entry was activated (clicked, or chosen with Alt+Tab): the
  // user wants the program's top window, the box or form this one owns, not
  // this empty one. Posted, so the activation in progress completes first.
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) PostMessageA(window, WM_APP, 0, 0);
  if (message == WM_APP) {
    HWND top = GetLastActivePopup(window);
    if (GetForegroundWindow() == window && top != window && IsWindowVisible(top)) SetForegroundWindow(top);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

TApplication::TApplication() { Title = Paths::ChangeFileExt(Paths::ExtractFileName(Platform::ModuleFileName()), ""); }

TApplication::~TApplication() {
  if (FHandle) DestroyWindow(static_cast<HWND>(FHandle));
}

void TApplication::Initialize() {
  if (FHandle) return;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // Wide windows, and wide messages throughout: a window of the ANSI kind
  // would take its texts through the ANSI code page.
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = AppWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = AppWindowClass;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw EOSError("Cannot register the application window class: " + SystemErrorText(GetLastError()));
  // A zero-sized popup: nothing of it is ever seen but its taskbar entry.
  HWND window = CreateWindowExW(0, AppWindowClass, Utf8ToWide(Title).data(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                instance, nullptr);
  if (!window) throw EOSError("Cannot create the application window: " + SystemErrorText(GetLastError()));
  FHandle = window;
}

WindowHandle TApplication::Handle() const { return FHandle; }

void TApplication::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Nobody here runs a main loop that could act on it; put it back for
      // the loop that will.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  Platform::CheckSynchronize();
}

namespace Platform {
int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t style) {
  const TTaskbarEntry entry(owner);
  return MessageBoxW(static_cast<HWND>(owner), Utf8ToWide(text).data(), Utf8ToWide(caption).data(), style);
}

void ShowTaskbarEntry(WindowHandle window, const char* caption, bool show) {
  HWND entry = static_cast<HWND>(window);
  if (caption) SetWindowTextW(entry, Utf8ToWide(caption).data());
  // Never activated by this: the form or box that follows takes the focus.
  ShowWindow(entry, show ? SW_SHOWNA : SW_HIDE);
}
}  // namespace Platform

void TScreen::SetCursor(int id) {
  FCursor = id;
  ::SetCursor(LoadCursorA(nullptr, id == CursorId::HourGlass ? IDC_WAIT : IDC_ARROW));
}
