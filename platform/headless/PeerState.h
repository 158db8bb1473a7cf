#pragma once
// What the platform shows for a window, as a test reads it back: the
// headless record as its control last told it (Headless::Window), and the
// system's window on Win32 (the contract tests' FormsDriver::Window). One
// struct, so that a contract test reads both alike.
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace Headless {

struct TPeerState {
  TRect Bounds;  // in the parent's client area; a form: its outer rectangle
  TSize Client;  // the client area's size
  std::string Text;
  bool Visible = false;
  bool Enabled = false;
  bool Checked = false;
  bool Focused = false;
  // A combo box's list and selection.
  std::vector<std::string> Items;
  int ItemIndex = -1;
};

}  // namespace Headless
