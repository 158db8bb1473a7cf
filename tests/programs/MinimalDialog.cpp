// The floor for the menu program's start-up: a minimal program of the same
// toolchain, with the same manifest (version 6 of the common controls) and
// icon, that shows one dialog of about the same content (a caption line,
// three radio buttons, two push buttons) and ends when it is closed.
// tools/measure/measure-startup.sh compares the time both take until their dialog
// is drawn on the screen.
//
//   testprog_minimal_dialog <title>
#include <windows.h>

#include <string>

namespace {

std::string Title() {
  std::string title = __argc > 1 ? __argv[1] : "Minimal dialog";
  return title;
}

void AddControl(HWND dialog, const char* className, const char* text, DWORD style, int x, int y, int w, int h,
                int id) {
  HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowTextA(dialog, Title().c_str());
      AddControl(dialog, "STATIC", "Choose what to install:", 0, 53, 10, 300, 13, 100);
      AddControl(dialog, "BUTTON", "First", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 53, 40, 228, 17, 101);
      AddControl(dialog, "BUTTON", "Second", BS_AUTORADIOBUTTON, 53, 60, 228, 17, 102);
      AddControl(dialog, "BUTTON", "Third", BS_AUTORADIOBUTTON, 53, 80, 228, 17, 103);
      AddControl(dialog, "BUTTON", "&Install", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 159, 116, 100, 23, IDOK);
      AddControl(dialog, "BUTTON", "E&xit", WS_TABSTOP, 264, 116, 100, 23, IDCANCEL);
      CheckRadioButton(dialog, 101, 103, 101);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // An empty template: 374 x 148 pixels of client area are 249 x 240
  // dialog units in the system font; the size matters little here.
  struct {
    DLGTEMPLATE Header;
    WORD Menu, Class, Title;
  } dialog = {};
  dialog.Header.style = DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dialog.Header.cx = 249;
  dialog.Header.cy = 92;
  return static_cast<int>(DialogBoxIndirectParamA(instance, &dialog.Header, nullptr, DialogProc, 0));
}
