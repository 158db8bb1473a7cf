// The window the rig's own tests drive: the controls of the installation
// dialogs (an icon, a label, radio buttons, a default and a cancel button,
// and on a panel a drop-down list, a picture painted in one colour and a
// clickable text) in a plain window of its own class, as the program's
// forms are. Every event
// that reaches it is appended to the log file named on its command line:
//   command <id> <code>   WM_COMMAND of a button (Enter and Esc included)
//   selchange <index>     the list's selection changed
//   clicked <id>          the clickable text was clicked
//   click <x>,<y>         a click on the window itself
//   panel click <x>,<y>   a click on the panel (through the picture)
//   syscommand close      the close box
//   close                 WM_CLOSE
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

const wchar_t WindowClass[] = L"RigTarget";
const wchar_t PanelClass[] = L"RigTargetPanel";
const int ClientWidth = 374, ClientHeight = 200;
const int FirstRadioId = 101, ComboId = 110, PictureId = 111, LinkId = 112;
const COLORREF PictureColour = RGB(90, 126, 220);

std::wstring LogPath;

void Log(const std::string& line) {
  if (FILE* out = _wfopen(LogPath.c_str(), L"ab")) {
    std::fputs((line + "\n").c_str(), out);
    std::fclose(out);
  }
}

std::string Point(LPARAM position) {
  return std::to_string(static_cast<short>(LOWORD(position))) + "," +
         std::to_string(static_cast<short>(HIWORD(position)));
}

HWND Add(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int width, int height,
         int id) {
  return CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == ComboId && HIWORD(wParam) == CBN_SELCHANGE)
        Log("selchange " + std::to_string(SendMessageW(reinterpret_cast<HWND>(lParam), CB_GETCURSEL, 0, 0)));
      if (LOWORD(wParam) == LinkId && HIWORD(wParam) == STN_CLICKED) Log("clicked " + std::to_string(LinkId));
      return 0;
    case WM_LBUTTONDOWN:
      Log("panel click " + Point(lParam));
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      HBRUSH brush = CreateSolidBrush(PictureColour);
      FillRect(item->hDC, &item->rcItem, brush);
      DeleteObject(brush);
      return TRUE;
    }
  }
  return DefWindowProcW(panel, message, wParam, lParam);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      Log("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
      return 0;
    case DM_GETDEFID:
      return MAKELONG(IDOK, DC_HASDEFID);
    case WM_LBUTTONDOWN:
      Log("click " + Point(lParam));
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) Log("syscommand close");
      break;
    case WM_CLOSE:
      Log("close");
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Makes the controls; returns the button that gets the focus.
HWND Build(HWND window) {
  HWND icon = Add(window, L"Static", nullptr, SS_ICON, 10, 10, 32, 32, 99);
  SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_APPLICATION)), 0);
  SetWindowPos(icon, nullptr, 10, 10, 32, 32, SWP_NOZORDER);  // an icon static sizes itself to the icon
  Add(window, L"Static", L"Choose a product:", SS_LEFT, 53, 10, 200, 13, 100);
  HWND first =
      Add(window, L"Button", L"&First", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 53, 40, 228, 17, FirstRadioId);
  Add(window, L"Button", L"&Second", BS_AUTORADIOBUTTON, 53, 60, 228, 17, FirstRadioId + 1);
  Add(window, L"Button", L"Third (off)", BS_AUTORADIOBUTTON | WS_DISABLED, 53, 80, 228, 17, FirstRadioId + 2);
  SendMessageW(first, BM_SETCHECK, BST_CHECKED, 0);
  HWND install = Add(window, L"Button", L"&Install", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 159, 116, 100, 23, IDOK);
  Add(window, L"Button", L"E&xit", BS_PUSHBUTTON | WS_TABSTOP, 264, 116, 100, 23, IDCANCEL);

  HWND panel = Add(window, PanelClass, nullptr, WS_CLIPCHILDREN, 0, 140, ClientWidth, 60, 120);
  HWND combo = Add(panel, L"ComboBox", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 10, 174, 120, ComboId);
  for (const wchar_t* item : {L"English", L"Fran\u00e7ais", L"-", L"Deutsch"})
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  Add(panel, L"Static", nullptr, SS_OWNERDRAW, 200, 10, 60, 20, PictureId);
  Add(panel, L"Static", L"Leave", SS_LEFT | SS_NOTIFY, 280, 10, 80, 20, LinkId);
  return install;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 2) return 2;
  LogPath = argv[1];
  LocalFree(argv);

  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = WindowClass;
  RegisterClassW(&windowClass);
  windowClass.lpfnWndProc = PanelProc;
  windowClass.lpszClassName = PanelClass;
  RegisterClassW(&windowClass);

  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT frame = {0, 0, ClientWidth, ClientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
  HWND window =
      CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass, L"Rig target", style, 100, 100, frame.right - frame.left,
                      frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  HWND focus = Build(window);
  ShowWindow(window, SW_SHOW);
  SetFocus(focus);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
