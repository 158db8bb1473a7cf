#pragma once
// The dialog keys of a modal form on Win32, wherever the program takes its
// messages (win32/DialogKeys.cpp): the keyboard hook that hands the keys
// of the shown form to the form, and their handling.
#include <windows.h>

#include "platform/Forms.h"

namespace Win32Forms {
namespace DialogKeys {

// The message a key meant for the shown form becomes; the form's window
// procedure passes it to ApplyKeyOfQueue.
constexpr UINT KeyMessage = WM_APP + 0x4B;

// A modal showing of a form: while it lives, the form is the shown one
// (showings nest; the innermost one takes the keys). The outermost showing
// installs the hook and removes it again.
class TShowing {
 public:
  TShowing(TCustomForm& form, HWND window);
  ~TShowing();
  TShowing(const TShowing&) = delete;
  TShowing& operator=(const TShowing&) = delete;

  // For the form's own modal loop: true when it applied the message, a
  // key of the form, itself. That happens only when the system would not
  // install the hook; then keys taken by other loops reach the focused
  // control alone.
  bool TakeKey(const MSG& message) const;

  TCustomForm* Form() const { return FForm; }
  HWND Window() const { return FWindow; }
  // A key message for the form or a control in it, not taken by a menu's
  // own loop.
  bool IsKeyOfForm(const MSG& message) const;

 private:
  TCustomForm* FForm;
  HWND FWindow;
  const TShowing* FOuter;
  bool FInstalledHook;
};

// Applies the key put aside in that slot to the form, if it is still the
// shown one (one that stopped showing drops its keys).
void ApplyKeyOfQueue(TCustomForm& form, HWND window, WPARAM slot);

}  // namespace DialogKeys
}  // namespace Win32Forms
