// The dialog keys of a modal form, wherever the program takes its messages.
//
// Tab, the arrows, Alt+letter, Enter and Esc come from the dialog manager
// (IsDialogMessage), and a form with key preview sees each key first. Our
// own modal loop is not the only one that runs while a form shows: the
// wait for an installer that keeps the menu open processes messages
// through the application object, and a key taken there would reach the
// focused control alone, bypassing both. So a thread hook (WH_GETMESSAGE)
// sees every key message any loop takes from the queue; one meant for the
// shown form or a control in it is put aside and replaced, in place, by a
// KeyMessage to the form, whose window procedure then applies the
// keys to it. The key keeps its place among the other messages, and the
// handling runs from dispatching, never inside the hook.
#include "platform/win32/DialogKeys.h"

#include "platform/win32/Win32Forms.h"

namespace Win32Forms {
namespace DialogKeys {

namespace {

const TShowing* Shown = nullptr;  // the innermost modal showing
HHOOK KeyHook = nullptr;
// Keys put aside, by slot; a slot is used again only after as many keys
// more, long after its message was dispatched. In .bss by name: with
// -fdata-sections this compiler gives a zeroed variable a .data section of
// its own, which the linker keeps in the file (448 bytes of zeros).
__attribute__((section(".bss"))) MSG KeysAside[16];
unsigned NextKeyAside = 0;

bool InMenuMode() {
  // A menu's own loop reads the keys it takes; they are not ours to move.
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetCurrentThreadId(), &info) &&
         (info.flags & (GUI_INMENUMODE | GUI_SYSTEMMENUMODE | GUI_POPUPMENUMODE | GUI_INMOVESIZE)) != 0;
}

LRESULT CALLBACK KeyHookProc(int code, WPARAM wParam, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && Shown && Shown->IsKeyOfForm(*message)) {
    const unsigned slot = NextKeyAside++ % (sizeof KeysAside / sizeof KeysAside[0]);
    KeysAside[slot] = *message;
    message->hwnd = Shown->Window();
    message->message = KeyMessage;
    message->wParam = slot;
    message->lParam = 0;
  }
  return CallNextHookEx(KeyHook, code, wParam, lParam);
}

// Applies the dialog keys to a key message of the shown form: the key
// preview first; Enter on a focused push button, at any depth, presses it
// (the dialog manager finds only buttons that are the form's own children,
// not those of a panel or frame); the rest goes to the dialog manager.
void ApplyDialogKey(TCustomForm& form, HWND window, MSG message) {
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
    uint16_t key = static_cast<uint16_t>(message.wParam);
    if (!form.PreviewKey(key)) return;
    message.wParam = key;
    HWND focus = GetFocus();
    TWinControl* focused = focus && IsChild(window, focus) ? ControlOf(focus) : nullptr;
    if (key == VK_RETURN && message.message == WM_KEYDOWN && focused && focused->WindowKind() == TWindowKind::Button) {
      form.PressEnter();
      return;
    }
  }
  if (IsDialogMessageW(window, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

TShowing::TShowing(TCustomForm& form, HWND window) : FForm(&form), FWindow(window), FOuter(Shown) { Shown = this; }

TShowing::~TShowing() {
  Shown = FOuter;
  if (FInstalledHook && KeyHook) {
    UnhookWindowsHookEx(KeyHook);
    KeyHook = nullptr;
  }
}

bool TShowing::IsKeyOfForm(const MSG& message) const {
  return message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && message.message != KeyMessage &&
         (message.hwnd == FWindow || IsChild(FWindow, message.hwnd)) && !InMenuMode();
}

bool TShowing::Taken(const MSG& message) {
  if (!KeyHook && !FAskedForHook && message.message != WM_PAINT) {
    FAskedForHook = true;
    KeyHook = SetWindowsHookExW(WH_GETMESSAGE, KeyHookProc, nullptr, GetCurrentThreadId());
    FInstalledHook = KeyHook != nullptr;
  }
  // A key taken before the hook was installed, or without it.
  if (Shown != this || !IsKeyOfForm(message)) return false;
  ApplyDialogKey(*FForm, FWindow, message);
  return true;
}

void ApplyKeyOfQueue(TCustomForm& form, HWND window, WPARAM slot) {
  if (!Shown || Shown->Form() != &form) return;
  ApplyDialogKey(form, window, KeysAside[slot % (sizeof KeysAside / sizeof KeysAside[0])]);
}

}  // namespace DialogKeys
}  // namespace Win32Forms
