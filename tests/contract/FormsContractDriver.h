#pragma once
// Drives forms as a user would, the same way on both platforms, so one
// behaviour test runs against the headless windows (native) and the Win32
// ones (under Wine).
//
// Headless: the steps run inside the modal hook, one after the other.
// Win32: each step runs from a timer inside the form's own modal loop, and
// its actions are posted messages (BM_CLICK, key presses to the focused
// window, SC_CLOSE), so they take the system's path: IsDialogMessage, the
// button's notification, the window procedure. A timer comes only when the
// queue is empty, so a step sees what the steps before it did. A form that
// the steps do not end fails the test and is closed after a few seconds.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FormDesign.h"
#include "platform/headless/PeerState.h"

namespace FormsDriver {

using TStep = std::function<void()>;

// Shows the form modally, runs the steps once it is up and returns the
// modal result.
int ShowModal(TCustomForm& form, std::vector<TStep> steps);

// A click on the control: a push or radio button, or a graphic control
// (a mouse press and release at its centre).
void Click(TControl& control);
// A key pressed while the form is active (Enter, Esc, Tab...): it goes to
// the focused control, as a key does.
void PressKey(TCustomForm& form, uint16_t key);
// A key pressed while the program waits in a message loop of its own
// (Application->ProcessMessages, as while an installer starts); returns
// once that loop has taken it.
void PressKeyWhileWaiting(TCustomForm& form, uint16_t key);
// Alt plus a letter (Win32 only: the headless forms have no accelerators).
void PressAltLetter(TCustomForm& form, char letter);
// The close box.
void CloseBox(TCustomForm& form);
// Picks an entry of a drop-down list as the user does.
void SelectItem(TComboBox& box, int index);

// What the platform shows for the control's window, read back from the
// system: the window's rectangle in its parent's client area (a form: on
// the screen), its client size, text and states.
using TPeerState = Headless::TPeerState;
TPeerState Window(const TWinControl& control);

// From now on the system refuses to make a window after this many more
// (-1: no limit), as when the program's quota of windows is used up; only
// the form layer's windows count. SetUp lifts the limit.
void RefuseWindowsAfter(int windows);

// The texts of this program's taskbar entries, by the rule the taskbar
// goes by: a visible top-level window that is unowned or marked as an app
// window, and not a tool window (headless: Headless::TaskbarEntries).
std::vector<std::string> TaskbarEntries();

// A handler a test writes in place, bound as every event is: a method of
// an object (Bind<&TTestHandler::Click>(&handler)).
struct TTestHandler {
  std::function<void()> Run;
  void Click(TObject*) { Run(); }
};

// Sets the platform up for a test (headless: a fresh machine), and ends it.
void SetUp();
void TearDown();

#ifdef _WIN32
// Points this program's import of a user32 function at another function
// while it lives, and back after: a test counts or refuses the calls the
// form layer makes, all of which go through the import table. The system's
// own calls inside its controls are not seen.
class TUser32Import {
 public:
  TUser32Import(const char* name, void* replacement);
  ~TUser32Import();
  TUser32Import(const TUser32Import&) = delete;
  TUser32Import& operator=(const TUser32Import&) = delete;
  // The system's function, as the import table held it.
  void* Original() const { return FOriginal; }
  // Whether the program imports the function (one it does not import, it
  // never calls).
  bool Patched() const { return FSlot != nullptr; }

 private:
  void** FSlot = nullptr;
  void* FOriginal = nullptr;
};
#endif

}  // namespace FormsDriver
