// Waiting for conditions, and telling what was on the screen when a wait
// ran out.
#include <gtest/gtest.h>

#include "tests/rig/Rig.h"

namespace Rig {

namespace {
// Often enough that a wait ends soon after its condition holds, seldom
// enough to leave the programs under test the processor.
const DWORD PollInterval = 10;
// A failure message lists at most this much.
const size_t DescriptionLimit = 4000;
}  // namespace

DWORD Scaled(DWORD timeoutMs) {
  return timeoutMs == INFINITE || timeoutMs == 0 ? timeoutMs : timeoutMs * PELMORA_RIG_TIME_FACTOR;
}

bool Poll(const std::function<bool()>& done, DWORD timeoutMs) {
  timeoutMs = Scaled(timeoutMs);
  const DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(PollInterval);
  }
}

bool WaitUntil(const std::string& what, const std::function<bool()>& done, DWORD timeoutMs, Here at) {
  if (Poll(done, timeoutMs)) return true;
  ADD_FAILURE_AT(at.File, at.Line) << "waited " << Scaled(timeoutMs) << " ms for " << what << "\n" << DescribeScreen();
  return false;
}

std::string DescribeScreen() {
  std::string text = "windows on the screen:";
  const std::vector<HWND> windows = TopLevelWindows(0);
  if (windows.empty()) text += " none";
  for (HWND window : windows) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    text += "\n  pid " + std::to_string(ProcessOf(window)) + " " + ClassOf(window) + " \"" + Text(window) + "\" at " +
            Describe(rect);
    // Controls indented by their depth, at client coordinates of the window.
    for (const Control& c : Controls(window)) {
      if (text.size() > DescriptionLimit) break;
      std::string indent = "\n    ";
      for (HWND parent = GetAncestor(c.Handle, GA_PARENT); parent && parent != window;
           parent = GetAncestor(parent, GA_PARENT))
        indent += "  ";
      text += indent + KindName(c.Kind) + " (" + c.ClassName + ") id " + std::to_string(c.Id) + " \"" + c.Text +
              "\" at " + Describe(RectIn(c.Handle, window)) + (c.Visible ? "" : ", hidden") +
              (c.Enabled ? "" : ", disabled");
    }
    if (text.size() > DescriptionLimit) {
      text += "\n  ...";
      break;
    }
  }
  return text;
}

}  // namespace Rig
