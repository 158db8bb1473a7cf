// A finished worker's completion call also runs while a message box spins
// its own modal loop: the wake-up message reaches the application window,
// whose procedure runs the queued calls.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Platform.h"

namespace {

class TQuickThread : public TThread {
 protected:
  void Execute() override {}
};

const char Caption[] = "Handoff probe";

// Closes the probe's message box, if it is there. A named CALLBACK
// function, not a lambda: on i686 a TIMERPROC is stdcall, which no lambda
// converts to.
void CALLBACK CloseTheBox(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND box = FindWindowA("#32770", Caption)) PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST(Win32ApplicationHandoff, CompletionRunsInsideAMessageBoxLoop) {
  Application = new TApplication();
  Application->Initialize();
  bool handled = false;
  bool boxWasOpen = false;
  TQuickThread thread;
  thread.OnTerminate = [&](TThread*) {
    handled = true;
    // Close the box we are running inside of; if the call never ran in the
    // box's loop, the fallback timer below closes it instead.
    if (HWND box = FindWindowA("#32770", Caption)) {
      boxWasOpen = true;
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
  };
  // Fallback: close the box after 5 s whatever happened.
  const UINT_PTR timer = SetTimer(nullptr, 0, 5000, CloseTheBox);
  thread.Resume();
  const DWORD start = GetTickCount();
  MessageBoxA(static_cast<HWND>(Application->Handle()), "waiting", Caption, MB_OK);
  const DWORD elapsed = GetTickCount() - start;
  KillTimer(nullptr, timer);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(boxWasOpen) << "the completion call must run while the box is open";
  EXPECT_LT(elapsed, 4000u) << "the box was closed by the fallback timer, not by the completion call";
  thread.WaitFor();
  delete Application;
  Application = nullptr;
}

}  // namespace
