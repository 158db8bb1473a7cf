// The two implementations of the forms driver; each build compiles the one
// of its platform.
#include "tests/contract/FormsContractDriver.h"

#include <gtest/gtest.h>

#include "platform/Application.h"

#ifdef _WIN32
#include <windows.h>

#include <memory>

namespace FormsDriver {

namespace {

// One modal showing being driven; showings nest when a step shows a form.
struct TSession {
  // The session does not own the form; ShowModal keeps both alive for as long as the session is
  // listed.
  TCustomForm* Form;
  std::vector<TStep> Steps;
  // Index of the step to run next; equal to the number of steps once the last one has been
  // started.
  size_t Next = 0;
  // Time at which the last step returned, used after Next has reached the end.
  DWORD StepsDoneAt = 0;
};
// A stack of pointers to locals of the running ShowModal calls, the innermost showing last. Each
// call removes its own entry before it returns or throws.
std::vector<TSession*>& Sessions() {
  static std::vector<TSession*> sessions;
  return sessions;
}
const DWORD GiveUpAfterMs = 5000;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (Sessions().empty()) return;
  TSession& session = *Sessions().back();
  HWND window = static_cast<HWND>(session.Form->Handle());
  if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return;
  if (session.Next < session.Steps.size()) {
    session.Steps[session.Next++]();
    if (session.Next == session.Steps.size()) session.StepsDoneAt = GetTickCount();
    return;
  }
  if (GetTickCount() - session.StepsDoneAt > GiveUpAfterMs) {
    ADD_FAILURE() << "the steps left the form " << session.Form->Name << " open";
    session.Form->SetModalResult(-1);
  }
}

HWND WindowOf(const TControl& control) {
  const auto* windowed = dynamic_cast<const TWinControl*>(&control);
  return windowed ? static_cast<HWND>(windowed->Handle()) : nullptr;
}

// Keys go to the focused window if it belongs to this form, and otherwise to the form itself, so
// that they never reach another form's control.
HWND FocusOrForm(TCustomForm& form) {
  HWND focus = GetFocus();
  HWND window = WindowOf(form);
  return focus && (focus == window || IsChild(window, focus)) ? focus : window;
}

}  // namespace

int ShowModal(TCustomForm& form, std::vector<TStep> steps) {
  TSession session{&form, std::move(steps)};
  Sessions().push_back(&session);
  // Without a window the system picks the timer's id, and the returned value is the one that
  // KillTimer needs.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
  int result = -1;
  try {
    result = form.ShowModal();
  } catch (...) {
    // The session is a local, so its pointer has to leave the list on this path too, before the
    // exception destroys it.
    KillTimer(nullptr, timer);
    Sessions().pop_back();
    throw;
  }
  KillTimer(nullptr, timer);
  Sessions().pop_back();
  EXPECT_EQ(session.Next, session.Steps.size()) << "the form " << form.Name << " ended before all its steps ran";
  return result;
}

void Click(TControl& control) {
  // Posted rather than sent, so the step returns at once and the form's own loop handles the
  // click. The same holds for keys and the close box.
  if (HWND window = WindowOf(control)) {
    PostMessageA(window, BM_CLICK, 0, 0);
    return;
  }
  HWND parent = WindowOf(*control.Parent());
  // The control's bounds are in the parent's client coordinates, which mouse messages use as well.
  // A picture at 10,10 of 32x32 has its edges at 10 and 42 and is clicked at 26,26.
  const TRect r = control.BoundsRect();
  const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  PostMessageA(parent, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(parent, WM_LBUTTONUP, 0, at);
}

void PressKey(TCustomForm& form, uint16_t key) {
  HWND target = FocusOrForm(form);
  PostMessageA(target, WM_KEYDOWN, key, 1);
  // A repeat count of 1 with the two top bits set, which mark a key that was down and is now
  // released.
  PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

void PressKeyWhileWaiting(TCustomForm& form, uint16_t key) {
  PressKey(form, key);
  // One call takes every message queued so far.
  Application->ProcessMessages();
}

void PressAltLetter(TCustomForm& form, char letter) {
  // What TranslateMessage makes of Alt+letter; the context bit says Alt.
  PostMessageA(FocusOrForm(form), WM_SYSCHAR, static_cast<WPARAM>(letter), 0x20000001);
}

void CloseBox(TCustomForm& form) { PostMessageA(WindowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0); }

void SelectItem(TComboBox& box, int index) {
  // The selection sends no notice of its own: the user's pick does.
  HWND window = WindowOf(box);
  // Sent, not posted, so the new index is in place before the notice posted next is handled.
  SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  PostMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(window));
}

TPeerState Window(const TWinControl& control) {
  TPeerState state;
  HWND window = WindowOf(control);
  // A control without a window gives the default state instead of an error.
  if (!window) return state;
  const bool child = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0;
  RECT r;
  GetWindowRect(window, &r);
  // Turns screen coordinates into those of the parent's client area; a top-level window keeps its
  // screen position.
  if (child) MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  state.Bounds = TRect{r.left, r.top, r.right, r.bottom};
  GetClientRect(window, &r);
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  state.Client = TSize{r.right, r.bottom};
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  state.Text = text;
  // A child's own visibility, whatever its form's.
  state.Visible = child ? (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0 : IsWindowVisible(window) != 0;
  state.Enabled = IsWindowEnabled(window) != 0;
  state.Checked = dynamic_cast<const TRadioButton*>(&control) && SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
  state.Focused = GetFocus() == window;
  if (control.WindowKind() == TWindowKind::ComboBox) {
    const int count = static_cast<int>(SendMessageA(window, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char item[256] = {};
      SendMessageA(window, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
      state.Items.push_back(item);
    }
    // Is -1 when nothing is selected, the value of CB_ERR.
    state.ItemIndex = static_cast<int>(SendMessageA(window, CB_GETCURSEL, 0, 0));
  }
  return state;
}

namespace {

// Adds the text of a window of this process that has a taskbar entry to the
// list in param. A named CALLBACK function, not a lambda: on i686 a
// WNDENUMPROC is stdcall, which no lambda converts to.
BOOL CALLBACK AddTaskbarEntry(HWND window, LPARAM param) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) && !(exStyle & WS_EX_TOOLWINDOW) &&
      (!GetWindow(window, GW_OWNER) || (exStyle & WS_EX_APPWINDOW))) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    reinterpret_cast<std::vector<std::string>*>(param)->push_back(text);
  }
  return TRUE;
}

}  // namespace

std::vector<std::string> TaskbarEntries() {
  std::vector<std::string> texts;
  EnumWindows(AddTaskbarEntry, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

namespace {
// The import table's entry of user32's function of that name, or null.
void** ImportSlot(const char* name) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  const auto* nt =
      reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name; ++dll) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + dll->Name), "user32.dll") != 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), name) == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

void WriteSlot(void** slot, void* value) {
  DWORD old;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
  *slot = value;
  VirtualProtect(slot, sizeof *slot, old, &old);
}

int WindowsLeft = -1;
std::unique_ptr<TUser32Import> Refusing;

HWND WINAPI RefusingCreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int cx,
                                    int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (WindowsLeft == 0) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return nullptr;
  }
  if (WindowsLeft > 0) --WindowsLeft;
  const auto real = reinterpret_cast<decltype(&CreateWindowExW)>(Refusing->Original());
  return real(exStyle, className, text, style, x, y, cx, cy, parent, menu, instance, param);
}
}  // namespace

TUser32Import::TUser32Import(const char* name, void* replacement)
    : FSlot(ImportSlot(name)),
      FOriginal(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name))) {
  if (FSlot) WriteSlot(FSlot, replacement);
}

TUser32Import::~TUser32Import() {
  if (FSlot) WriteSlot(FSlot, FOriginal);
}

void RefuseWindowsAfter(int windows) {
  WindowsLeft = windows;
  if (!Refusing)
    Refusing = std::make_unique<TUser32Import>("CreateWindowExW", reinterpret_cast<void*>(&RefusingCreateWindowExW));
}

void SetUp() {
  Refusing.reset();
  WindowsLeft = -1;
  Application = new TApplication();
  Application->Initialize();
  Screen = new TScreen();
}

void TearDown() {
  delete Screen;
  Screen = nullptr;
  delete Application;
  Application = nullptr;
  Refusing.reset();
}

}  // namespace FormsDriver

#else
#include "platform/headless/FormControls.h"
#include "platform/headless/Headless.h"

namespace FormsDriver {

int ShowModal(TCustomForm& form, std::vector<TStep> steps) {
  // There is no timer here: the hook runs the steps one after another. It holds its own copy of
  // them, as the parameter is gone once this function returns.
  Headless::OnShowModal = [steps](TCustomForm&) {
    for (const TStep& step : steps) step();
  };
  return form.ShowModal();
}

void Click(TControl& control) { Headless::Click(control); }
void PressKey(TCustomForm& form, uint16_t key) { Headless::PressKey(form, key); }
void PressKeyWhileWaiting(TCustomForm& form, uint16_t key) {
  Headless::OnProcessMessages = [&form, key] { Headless::PressKey(form, key); };
  Application->ProcessMessages();
  Headless::OnProcessMessages = nullptr;
}
void PressAltLetter(TCustomForm&, char) {}
void CloseBox(TCustomForm& form) { Headless::CloseBox(form); }
void RefuseWindowsAfter(int windows) { Headless::SetWindowLimit(windows); }
void SelectItem(TComboBox& box, int index) { Headless::SelectItem(box, index); }

TPeerState Window(const TWinControl& control) { return Headless::Window(control); }

std::vector<std::string> TaskbarEntries() { return Headless::TaskbarEntries(); }

void SetUp() {
  Headless::Reset();
  Application = new TApplication();
  Application->Initialize();
  Screen = new TScreen();
}

void TearDown() {
  // Errors collected during modal showings fail the test here, ahead of the Reset at the end.
  EXPECT_TRUE(Headless::ModalErrors().empty());
  delete Screen;
  Screen = nullptr;
  delete Application;
  Application = nullptr;
  Headless::Reset();
}

}  // namespace FormsDriver
#endif
