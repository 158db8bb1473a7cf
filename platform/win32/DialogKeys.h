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
// (showings nest; the innermost one takes the keys).
//
// The hook costs every message any loop takes while it is installed (under
// Wine a call into the server each), and the form's first painting takes
// many. It is needed only once another loop can run, and that loop runs
// from a handler of some message the form's own loop dispatches, never from
// a paint. So the form's loop installs it before it dispatches the first
// message that is not a paint (Taken), and applies the keys it takes itself
// until then; the showing that installed it removes it again. Should the
// system refuse the hook, the form's loop goes on applying its keys itself,
// and keys taken by other loops reach the focused control alone.
class TShowing {
 public:
  TShowing(TCustomForm& form, HWND window);
  ~TShowing();
  TShowing(const TShowing&) = delete;
  TShowing& operator=(const TShowing&) = delete;

  // For the form's own modal loop, with each message it takes: true when
  // it applied the message, a key of the form, itself.
  bool Taken(const MSG& message);

  TCustomForm* Form() const { return FForm; }
  HWND Window() const { return FWindow; }
  // A key message for the form or a control in it, not taken by a menu's
  // own loop.
  bool IsKeyOfForm(const MSG& message) const;

 private:
  TCustomForm* FForm;
  HWND FWindow;
  const TShowing* FOuter;
  bool FInstalledHook = false;
  bool FAskedForHook = false;
};

// Applies the key put aside in that slot to the form, if it is still the
// shown one (one that stopped showing drops its keys).
void ApplyKeyOfQueue(TCustomForm& form, HWND window, WPARAM slot);

}  // namespace DialogKeys
}  // namespace Win32Forms
