// Forms and windowed controls on Win32.
//
// A form is a top-level window of our own class with the dialog manager's
// default processing (DefDlgProc, and DLGWINDOWEXTRA bytes for it), so it
// behaves as every dialog of the system: the modal loop passes messages
// through IsDialogMessage, which gives Tab and Shift+Tab, the arrow keys
// within a group of radio buttons, Alt plus an underlined letter, Enter
// (the focused push button, or the default one named with DM_SETDEFID)
// and Esc (WM_COMMAND IDCANCEL). Push and radio buttons are the system's
// BUTTON windows; their z-order is the tab order, a radio button after
// another radio button continues its group (no WS_GROUP), and only the
// checked radio button of a group is a tab stop. Combo boxes are the
// system's COMBOBOX in its drop-down list style. Panels and frames are
// windows of a class of our own with the form's handling but the plain
// default processing; WS_EX_CONTROLPARENT lets the dialog manager's
// keyboard handling go through them to the controls they hold.
//
// The form's window procedure is an edge: it turns the system's
// notifications into calls of the portable controls and lets no exception
// through (an error of an event handler is shown by the standard report).
#include "platform/Forms.h"

#include <windows.h>

#include <vector>

#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/StdCtrls.h"
#include "platform/win32/Owned.h"
#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32Graphics.h"

namespace {

using namespace Win32Graphics;

const char FormClassName[] = "PelmoraForm";
const char PanelClassName[] = "PelmoraPanel";
const DWORD FormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
const DWORD FormExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_APPWINDOW;
// Control ids stay clear of IDOK and IDCANCEL, which the dialog manager
// sends for Enter and Esc.
const int FirstControlId = 100;

TWinControl* ControlOf(HWND window) { return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

HWND WindowOf(const TWinControl* control) {
  return control && control->Peer() ? static_cast<HWND>(control->Peer()->Handle()) : nullptr;
}

LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterWindowClasses() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSA windowClass = {};
  windowClass.style = CS_DBLCLKS;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  const struct {
    const char* Name;
    WNDPROC Proc;
    int Extra;
  } classes[] = {{FormClassName, FormWindowProc, DLGWINDOWEXTRA}, {PanelClassName, PanelWindowProc, 0}};
  for (const auto& c : classes) {
    windowClass.lpfnWndProc = c.Proc;
    windowClass.cbWndExtra = c.Extra;
    windowClass.lpszClassName = c.Name;
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      RaiseLastError("Cannot register a window class");
  }
  registered = true;
}

// A drop-down list's window is as tall as its field and its dropped-down
// list together; the system keeps the field at the height its font needs.
int WindowHeight(const TWinControl& control) {
  if (control.WindowKind() != TWindowKind::ComboBox) return control.Height();
  const auto& box = static_cast<const TComboBox&>(control);
  return control.Height() + TComboBox::DropDownCount * box.ItemHeight() + 2;
}

// What every window of ours does with a change of its control.
class TWin32Peer : public TFormPeer {
 public:
  TWin32Peer(TWinControl& control, HWND window) : FControl(&control), FWindow(window) {
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
  }
  ~TWin32Peer() override {
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, 0);
    DestroyWindow(FWindow);
  }

  void Changed(TPeerChange what) override {
    if (!FControl) return;
    switch (what) {
      case TPeerChange::Bounds:
        SetWindowPos(FWindow, nullptr, FControl->Left(), FControl->Top(), FControl->Width(), WindowHeight(*FControl),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        break;
      case TPeerChange::Text:
        SetWindowTextA(FWindow, FControl->Caption().c_str());
        break;
      case TPeerChange::Visible:
        // A form's window shows only while it is shown modally.
        if (!IsForm()) ShowWindow(FWindow, FControl->Visible() ? SW_SHOWNA : SW_HIDE);
        break;
      case TPeerChange::Enabled:
        EnableWindow(FWindow, FControl->Enabled());
        break;
      case TPeerChange::Font:
        SendMessageA(FWindow, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(FControl->Font())), TRUE);
        break;
      case TPeerChange::Color:
        InvalidateRect(FWindow, nullptr, TRUE);
        break;
      case TPeerChange::Checked:
        if (FControl->WindowKind() == TWindowKind::RadioButton)
          SendMessageA(FWindow, BM_SETCHECK,
                       static_cast<TRadioButton*>(FControl)->Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      case TPeerChange::Items:
      case TPeerChange::ItemIndex:
        if (FControl->WindowKind() == TWindowKind::ComboBox) {
          const auto& box = static_cast<const TComboBox&>(*FControl);
          if (what == TPeerChange::Items) {
            SendMessageA(FWindow, CB_RESETCONTENT, 0, 0);
            for (int i = 0; i < box.Items.Count(); ++i)
              SendMessageA(FWindow, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(box.Items.Strings(i).c_str()));
            SendMessageA(FWindow, CB_SETITEMHEIGHT, 0, box.ItemHeight());
          }
          SendMessageA(FWindow, CB_SETCURSEL, static_cast<WPARAM>(box.ItemIndex()), 0);
        }
        break;
      case TPeerChange::Default:
        if (FControl->WindowKind() == TWindowKind::Button) {
          auto* button = static_cast<TButton*>(FControl);
          SendMessageA(FWindow, BM_SETSTYLE, button->Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
          if (button->Default())
            if (HWND form = WindowOf(button->ParentForm())) SendMessageA(form, DM_SETDEFID, GetDlgCtrlID(FWindow), 0);
        }
        break;
      case TPeerChange::TabOrder:
        PlaceInTabOrder();
        break;
      case TPeerChange::TabStop:
        UpdateGroupStyle();
        break;
      case TPeerChange::Picture:
        // Images have no window: their parent paints them.
        break;
    }
  }

  void Invalidate() override { InvalidateRect(FWindow, nullptr, TRUE); }

  void SetFocus() override {
    if (IsForm()) {
      ::SetFocus(FWindow);
      return;
    }
    HWND form = WindowOf(FControl ? FControl->ParentForm() : nullptr);
    if (!form || !IsWindowVisible(form)) return;
    // Through the dialog manager, so the default button follows the focus.
    SendMessageA(form, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(FWindow), TRUE);
  }

  bool Focused() const override { return GetFocus() == FWindow; }

  void Detach() override {
    FControl = nullptr;
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, 0);
  }
  void* Handle() const override { return FWindow; }

  TSize FrameExtent() const override {
    RECT r = {0, 0, 0, 0};
    AdjustWindowRectEx(&r, FormStyle, FALSE, FormExStyle);
    return TSize{r.right - r.left, r.bottom - r.top};
  }

  void RunModal() override;

  void PlaceInTabOrder() {
    if (!FControl || !FControl->Parent()) return;
    const auto& list = FControl->Parent()->TabList();
    const size_t order = static_cast<size_t>(FControl->TabOrder());
    HWND after = order > 0 ? WindowOf(list[order - 1]) : HWND_TOP;
    if (after) SetWindowPos(FWindow, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateGroupStyle(list, order, FWindow);
    if (order + 1 < list.size()) UpdateGroupStyle(list, order + 1, WindowOf(list[order + 1]));
  }

 private:
  // A radio button after a radio button continues its group; every other
  // control starts one.
  // The window is passed: a control gets its peer only after the peer has
  // placed its new window.
  static void UpdateGroupStyle(const std::vector<TWinControl*>& list, size_t index, HWND window) {
    if (!window) return;
    const bool continuesGroup = index > 0 && list[index]->WindowKind() == TWindowKind::RadioButton &&
                                list[index - 1]->WindowKind() == TWindowKind::RadioButton;
    LONG style = GetWindowLongA(window, GWL_STYLE) & ~(WS_GROUP | WS_TABSTOP);
    if (!continuesGroup) style |= WS_GROUP;
    if (list[index]->TabStop()) style |= WS_TABSTOP;
    SetWindowLongA(window, GWL_STYLE, style);
  }
  void UpdateGroupStyle() {
    if (FControl && FControl->Parent())
      UpdateGroupStyle(FControl->Parent()->TabList(), static_cast<size_t>(FControl->TabOrder()), FWindow);
  }

  bool IsForm() const { return (GetWindowLongA(FWindow, GWL_STYLE) & WS_CHILD) == 0; }

  TWinControl* FControl;
  HWND FWindow;
};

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

void TWin32Peer::RunModal() {
  auto& form = static_cast<TCustomForm&>(*FControl);
  std::pair<HWND, std::vector<HWND>> disabled(FWindow, {});
  EnumThreadWindows(GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(&disabled));
  HWND previous = GetActiveWindow();
  // The taskbar entry and the reports carry the application's title.
  if (Application && Application->Handle())
    SetWindowTextA(static_cast<HWND>(Application->Handle()), Application->Title.c_str());
  ShowWindow(FWindow, SW_SHOWNORMAL);
  SetForegroundWindow(FWindow);
  if (TWinControl* first = form.InitialFocus()) first->SetFocus();

  MSG message;
  while (form.ModalResult() == ModalResults::None) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // Someone asked the program to end: leave the loop that owns the
      // message to it, and this showing with Cancel.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      form.SetModalResult(ModalResults::Cancel);
      break;
    }
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
        (message.hwnd == FWindow || IsChild(FWindow, message.hwnd))) {
      uint16_t key = static_cast<uint16_t>(message.wParam);
      if (!form.PreviewKey(key)) continue;
      message.wParam = key;
    }
    if (IsDialogMessageA(FWindow, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }

  for (auto it = disabled.second.rbegin(); it != disabled.second.rend(); ++it) EnableWindow(*it, TRUE);
  ShowWindow(FWindow, SW_HIDE);
  if (previous && previous != FWindow && IsWindow(previous)) SetActiveWindow(previous);
}

// Paints the window's background and graphic children through a bitmap,
// so nothing flickers.
void Paint(TWinControl& control, HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  TOwned<MemoryDC> memory(CreateCompatibleDC(dc));
  TOwned<GdiObject> bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
  if (memory && bitmap) {
    TSelectObject selected(memory.Get(), bitmap.Get());
    TGdiCanvas canvas(memory.Get());
    const TRect clip{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom};
    control.PaintWindow(canvas, clip);
    BitBlt(dc, clip.Left, clip.Top, clip.Width(), clip.Height(), memory.Get(), clip.Left, clip.Top, SRCCOPY);
  }
  EndPaint(window, &paint);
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
    case WM_CLOSE:
      if (form) form->Close();
      return true;
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_PAINT:
      Paint(control, window);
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
  return Handled(window, message, wParam, lParam, result) ? result : DefDlgProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  return Handled(window, message, wParam, lParam, result) ? result : DefWindowProcA(window, message, wParam, lParam);
}

int NextControlId() {
  static int next = 0;
  const int id = FirstControlId + next;
  next = (next + 1) % 60000;
  return id;
}

}  // namespace

std::unique_ptr<TWindowPeer> Platform::CreateWindowPeer(TWinControl& control) {
  HWND parent = WindowOf(control.Parent());
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS, exStyle = 0;
  if (control.Visible()) style |= WS_VISIBLE;
  if (!control.Enabled()) style |= WS_DISABLED;
  const char* className = "BUTTON";
  switch (control.WindowKind()) {
    case TWindowKind::Button:
      style |= static_cast<const TButton&>(control).Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      break;
    case TWindowKind::RadioButton:
      style |= BS_AUTORADIOBUTTON;
      break;
    case TWindowKind::ComboBox:
      className = "COMBOBOX";
      style |= CBS_DROPDOWNLIST | WS_VSCROLL;
      break;
    case TWindowKind::Panel:
      RegisterWindowClasses();
      className = PanelClassName;
      style |= WS_CLIPCHILDREN;
      exStyle = WS_EX_CONTROLPARENT;
      break;
    case TWindowKind::Form:
      break;
  }
  HWND window = CreateWindowExA(exStyle, className, control.Caption().c_str(), style, control.Left(), control.Top(),
                                control.Width(), WindowHeight(control), parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())),
                                GetModuleHandleA(nullptr), nullptr);
  if (!window) throw EOSError(WindowCreationError(control, SystemErrorText(GetLastError())));
  std::unique_ptr<TWin32Peer> peer(new TWin32Peer(control, window));
  peer->Changed(TPeerChange::Font);
  peer->Changed(TPeerChange::Checked);
  peer->Changed(TPeerChange::Default);
  peer->Changed(TPeerChange::Items);
  peer->PlaceInTabOrder();
  return std::unique_ptr<TWindowPeer>(peer.release());
}

std::unique_ptr<TFormPeer> Platform::CreateFormPeer(TCustomForm& form) {
  RegisterWindowClasses();
  HWND owner = Application ? static_cast<HWND>(Application->Handle()) : nullptr;
  HWND window = CreateWindowExA(FormExStyle, FormClassName, form.Caption().c_str(), FormStyle, 0, 0, 0, 0, owner,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) throw EOSError(WindowCreationError(form, SystemErrorText(GetLastError())));
  return std::unique_ptr<TFormPeer>(new TWin32Peer(form, window));
}
