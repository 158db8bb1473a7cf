// Windowed controls on Win32: their windows, made and kept up to date with
// their controls' properties.
//
// Push and radio buttons are the system's BUTTON windows; their z-order is
// the tab order, a radio button after another radio button continues its
// group (no WS_GROUP), and only the checked radio button of a group is a
// tab stop. Combo boxes are the system's COMBOBOX in its drop-down list
// style. Panels and frames are windows of a class of our own (see
// win32/Forms.cpp); WS_EX_CONTROLPARENT lets the dialog manager's keyboard
// handling go through them to the controls they hold. A form's peer is one
// of these too; its window, procedure and modal loop are win32/Forms.cpp.
//
// A peer makes its window when the form layer says (see Controls.h: a
// form's tree at its first showing), at its final place and size, with
// its text, font, states and z-order, while the form is still hidden; from
// then on it follows each change of its control.
#include <vector>

#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/StdCtrls.h"
#include "platform/win32/AccessibleWin32.h"
#include "platform/win32/ExceptionErrorText.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Forms.h"
#include "platform/win32/Win32Graphics.h"

namespace {

const DWORD FormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
// No WS_EX_APPWINDOW: a form is owned by the application window, whose
// taskbar entry stands for every window of the program (TTaskbarEntry).
const DWORD FormExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
// Control ids stay clear of IDOK and IDCANCEL, which the dialog manager
// sends for Enter and Esc.
const int FirstControlId = 100;

// A drop-down list's window is as tall as its field and its dropped-down
// list together; the system keeps the field at the height its font needs.
int WindowHeight(const TWinControl& control) {
  if (control.WindowKind() != TWindowKind::ComboBox) return control.Height();
  const auto& box = static_cast<const TComboBox&>(control);
  return control.Height() + TComboBox::DropDownCount * box.ItemHeight() + 2;
}

// The window's rectangle in pixels at its form's scale: a child's its
// scaled bounds (their edges scaled, so neighbours stay neighbours), a
// form's its scaled client area in the border the system draws.
RECT WindowRect(const TWinControl& control, const TSize& frame) {
  const TDisplayScale scale = control.DisplayScale();
  if (control.WindowKind() == TWindowKind::Form) {
    const auto& form = static_cast<const TCustomForm&>(control);
    const int left = scale.Pixels(form.Left()), top = scale.Pixels(form.Top());
    return RECT{left, top, left + scale.Pixels(form.ClientWidth()) + frame.Width,
                top + scale.Pixels(form.ClientHeight()) + frame.Height};
  }
  const TRect r = scale.Pixels(Bounds(control.Left(), control.Top(), control.Width(), WindowHeight(control)));
  return RECT{r.Left, r.Top, r.Right, r.Bottom};
}

// The control's window as made so far: null before its form's windows are.
HWND WindowOf(const TWinControl* control) {
  TWindowPeer* peer = control ? control->Peer() : nullptr;
  return peer ? static_cast<HWND>(peer->Handle()) : nullptr;
}

// What every window of ours does with a change of its control.
class TWin32Peer : public TFormPeer {
 public:
  explicit TWin32Peer(TWinControl& control) : FControl(&control), FIsForm(control.WindowKind() == TWindowKind::Form) {}
  ~TWin32Peer() override {
    if (!FWindow) return;
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, 0);
    DestroyWindow(FWindow);
  }

  void MakeWindow() override {
    if (FWindow || !FControl) return;
    TWinControl& control = *FControl;
    if (FIsForm) {
      Win32Forms::RegisterWindowClasses();
      HWND owner = Application ? static_cast<HWND>(Application->Handle()) : nullptr;
      Create(FormExStyle, Win32Forms::FormClassName, FormStyle, owner, nullptr);
    } else {
      const std::vector<TWinControl*>& list = control.Parent()->TabList();
      const size_t order = static_cast<size_t>(control.TabOrder());
      DWORD style = WS_CHILD | WS_CLIPSIBLINGS | GroupStyle(list, order), exStyle = 0;
      if (control.Visible()) style |= WS_VISIBLE;
      if (!control.Enabled()) style |= WS_DISABLED;
      const wchar_t* className = L"BUTTON";
      switch (control.WindowKind()) {
        case TWindowKind::Button:
          style |= static_cast<const TButton&>(control).Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
          break;
        case TWindowKind::RadioButton:
          style |= BS_AUTORADIOBUTTON;
          break;
        case TWindowKind::ComboBox:
          className = L"COMBOBOX";
          style |= CBS_DROPDOWNLIST | WS_VSCROLL;
          break;
        case TWindowKind::Panel:
          Win32Forms::RegisterWindowClasses();
          className = Win32Forms::PanelClassName;
          style |= WS_CLIPCHILDREN;
          exStyle = WS_EX_CONTROLPARENT;
          break;
        case TWindowKind::Form:
          break;
      }
      Create(exStyle, className, style, WindowOf(control.Parent()),
             reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())));
      // A new child window comes last among its siblings, which is its
      // place when the form's windows are made in tab order; a control
      // placed later may belong before siblings whose windows exist.
      if (order + 1 < list.size() && WindowOf(list[order + 1])) PlaceInTabOrder();
    }
    // What a window takes by message, not by its style; only what differs
    // from a new window's state, and no redraw: nothing of the form is on
    // the screen before the form shows, and a control placed later is
    // painted with its new window anyway.
    SetFont(false);
    // The fonts its graphic children paint with are made with the window,
    // not in the middle of its first paint.
    if (FIsForm || control.WindowKind() == TWindowKind::Panel)
      for (int i = 0; i < control.ControlCount(); ++i)
        if (!control.Controls(i)->IsWindowed())
          Win32Graphics::FontHandle(ScaledFont(control.Controls(i)->Font(), control.DisplayScale()));
    switch (control.WindowKind()) {
      case TWindowKind::RadioButton:
        if (static_cast<TRadioButton&>(control).Checked()) Changed(TPeerChange::Checked);
        break;
      case TWindowKind::ComboBox:
        SetItems(false);
        break;
      case TWindowKind::Button:
        // Made with its push button style; the form still learns its id.
        if (static_cast<TButton&>(control).Default()) SetDefaultId();
        break;
      default:
        break;
    }
  }

  void Changed(TPeerChange what) override {
    if (!FControl || !FWindow) return;
    switch (what) {
      case TPeerChange::Bounds: {
        const RECT r = WindowRect(*FControl, FrameExtent());
        SetWindowPos(FWindow, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        break;
      }
      case TPeerChange::Text:
        SetWindowTextW(FWindow, Utf8ToWide(FControl->Caption()).data());
        break;
      case TPeerChange::Visible:
        ShowWindow(FWindow, FControl->Visible() ? SW_SHOWNA : SW_HIDE);
        break;
      case TPeerChange::Enabled:
        EnableWindow(FWindow, FControl->Enabled());
        break;
      case TPeerChange::Font:
        SetFont(true);
        // A list's entries follow its font (and the form's scale).
        if (FControl->WindowKind() == TWindowKind::ComboBox) SetItemHeight();
        break;
      case TPeerChange::Color:
        InvalidateRect(FWindow, nullptr, TRUE);
        break;
      case TPeerChange::Checked:
        SendMessageA(FWindow, BM_SETCHECK,
                     static_cast<TRadioButton*>(FControl)->Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      case TPeerChange::Items:
        SetItems(true);
        break;
      case TPeerChange::ItemIndex:
        SendMessageA(FWindow, CB_SETCURSEL, static_cast<WPARAM>(static_cast<TComboBox*>(FControl)->ItemIndex()), 0);
        break;
      case TPeerChange::Default: {
        const bool isDefault = static_cast<TButton*>(FControl)->Default();
        SendMessageA(FWindow, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        if (isDefault) SetDefaultId();
        break;
      }
      case TPeerChange::TabOrder:
        PlaceInTabOrder();
        break;
      case TPeerChange::TabStop:
        UpdateGroupStyle();
        break;
      case TPeerChange::Picture:
        break;
    }
  }

  void Invalidate() override {
    if (FWindow) InvalidateRect(FWindow, nullptr, TRUE);
  }

  void SetFocus() override {
    if (!FWindow) return;
    if (FIsForm) {
      ::SetFocus(FWindow);
      return;
    }
    HWND form = WindowOf(FControl ? FControl->ParentForm() : nullptr);
    if (!form || !IsWindowVisible(form)) return;
    // Through the dialog manager, so the default button follows the focus.
    SendMessageA(form, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(FWindow), TRUE);
  }

  bool Focused() const override { return FWindow && GetFocus() == FWindow; }

  void Detach() override {
    FControl = nullptr;
    if (FWindow) SetWindowLongPtrA(FWindow, GWLP_USERDATA, 0);
  }
  void* Handle() const override { return FWindow; }

  // In pixels, as the system draws the border on this screen.
  TSize FrameExtent() const override {
    RECT r = {0, 0, 0, 0};
    AdjustWindowRectEx(&r, FormStyle, FALSE, FormExStyle);
    return TSize{r.right - r.left, r.bottom - r.top};
  }
  void RunModal() override { Win32Forms::RunModal(static_cast<TCustomForm&>(*FControl), FWindow); }

  // The window's z-order among its siblings is its control's tab order.
  void PlaceInTabOrder() {
    if (!FControl || !FControl->Parent()) return;
    const auto& list = FControl->Parent()->TabList();
    const size_t order = static_cast<size_t>(FControl->TabOrder());
    HWND after = order > 0 ? WindowOf(list[order - 1]) : HWND_TOP;
    // Already there (as every window made in tab order is): no call, which
    // would cost the hidden form a round of window messages for nothing.
    if (after && GetWindow(FWindow, GW_HWNDPREV) != after)
      SetWindowPos(FWindow, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateGroupStyle(list, order, FWindow);
    if (order + 1 < list.size()) UpdateGroupStyle(list, order + 1, WindowOf(list[order + 1]));
  }

 private:
  void Create(DWORD exStyle, const wchar_t* className, DWORD style, HWND parent, HMENU id) {
    const TWinControl& control = *FControl;
    const RECT r = WindowRect(control, FrameExtent());
    FWindow = CreateWindowExW(exStyle, className, Utf8ToWide(control.Caption()).data(), style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, parent, id, GetModuleHandleA(nullptr), nullptr);
    if (!FWindow) throw EOSError(WindowCreationError(control, SystemErrorText(GetLastError())));
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(FControl));
    Win32Forms::WatchForScreenReaders(FWindow, control);  // screen readers: WM_GETOBJECT (AccessibleWin32.cpp)
  }

  // A radio button after a radio button continues its group; every other
  // control starts one. Only a tab stop takes the focus with Tab.
  static DWORD GroupStyle(const std::vector<TWinControl*>& list, size_t index) {
    const bool continuesGroup = index > 0 && list[index]->WindowKind() == TWindowKind::RadioButton &&
                                list[index - 1]->WindowKind() == TWindowKind::RadioButton;
    return (continuesGroup ? 0 : WS_GROUP) | (list[index]->TabStop() ? WS_TABSTOP : 0);
  }
  static void UpdateGroupStyle(const std::vector<TWinControl*>& list, size_t index, HWND window) {
    if (!window) return;
    const LONG old = GetWindowLongA(window, GWL_STYLE);
    const LONG style = (old & ~(WS_GROUP | WS_TABSTOP)) | static_cast<LONG>(GroupStyle(list, index));
    if (style != old) SetWindowLongA(window, GWL_STYLE, style);
  }
  void UpdateGroupStyle() {
    if (FControl && FControl->Parent())
      UpdateGroupStyle(FControl->Parent()->TabList(), static_cast<size_t>(FControl->TabOrder()), FWindow);
  }

  void SetFont(bool redraw) {
    const TFont font = ScaledFont(FControl->Font(), FControl->DisplayScale());
    SendMessageA(FWindow, WM_SETFONT, reinterpret_cast<WPARAM>(Win32Graphics::FontHandle(font)), redraw);
  }

  // The whole list, its item height and selection. A new list is empty
  // and has no selection.
  void SetItems(bool replace) {
    const auto& box = static_cast<const TComboBox&>(*FControl);
    if (replace) SendMessageA(FWindow, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < box.Items.Count(); ++i)
      SendMessageW(FWindow, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(box.Items.Strings(i)).data()));
    SetItemHeight();
    if (replace || box.ItemIndex() >= 0) SendMessageA(FWindow, CB_SETCURSEL, static_cast<WPARAM>(box.ItemIndex()), 0);
  }

  void SetItemHeight() {
    const auto& box = static_cast<const TComboBox&>(*FControl);
    const TDisplayScale scale = FControl->DisplayScale();
    SendMessageA(FWindow, CB_SETITEMHEIGHT, 0, scale.Pixels(box.ItemHeight()));
    if (scale.Unscaled()) return;
    // The field is as high as the system makes it for the font, which
    // need not grow as the layout does: the scaled height, within the
    // field's edges.
    RECT field;
    GetWindowRect(FWindow, &field);
    const LRESULT inner = SendMessageA(FWindow, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    const int edges = static_cast<int>(field.bottom - field.top - inner);
    const int wanted = scale.Pixels(FControl->Height()) - edges;
    if (inner > 0 && wanted > 0 && wanted != inner)
      SendMessageA(FWindow, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted);
  }

  // The dialog manager's default button: Enter presses it.
  void SetDefaultId() {
    if (HWND form = WindowOf(FControl->ParentForm())) SendMessageA(form, DM_SETDEFID, GetDlgCtrlID(FWindow), 0);
  }

  static int NextControlId() {
    static int next = 0;
    const int id = FirstControlId + next;
    next = (next + 1) % 60000;
    return id;
  }

  TWinControl* FControl;
  HWND FWindow = nullptr;
  bool FIsForm;
};

}  // namespace

std::unique_ptr<TWindowPeer> Platform::CreateWindowPeer(TWinControl& control) {
  return std::unique_ptr<TWindowPeer>(new TWin32Peer(control));
}

std::unique_ptr<TFormPeer> Platform::CreateFormPeer(TCustomForm& form) {
  return std::unique_ptr<TFormPeer>(new TWin32Peer(form));
}
