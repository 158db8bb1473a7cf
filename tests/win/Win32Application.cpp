// The Win32 platform layer in process: the application window and message
// processing.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Paths.h"
#include "platform/Platform.h"

namespace {

// Counts its calls and stops its timer. A named CALLBACK function, not a
// lambda: on i686 a TIMERPROC is stdcall, which no lambda converts to.
int Fired = 0;
void CALLBACK CountAndStop(HWND window, UINT, UINT_PTR timer, DWORD) {
  ++Fired;
  KillTimer(window, timer);
}

TEST(Win32Application, InitializeMakesAHiddenOwnerWindowThatProcessesPostedMessages) {
  TApplication app;
  EXPECT_EQ(app.Handle(), nullptr);
  app.Initialize();
  HWND window = static_cast<HWND>(app.Handle());
  ASSERT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window)) << "the program has no main window";
  // The title defaults to the program's file name without extension.
  EXPECT_EQ(app.Title, Paths::ChangeFileExt(Paths::ExtractFileName(Platform::ModuleFileName()), ""));

  // A timer message posted to the window is dispatched by ProcessMessages.
  Fired = 0;
  SetTimer(window, 1, 1, CountAndStop);
  for (int i = 0; i < 100 && Fired == 0; ++i) {
    Sleep(5);
    app.ProcessMessages();
  }
  EXPECT_EQ(Fired, 1);
}

TEST(Win32Application, ProcessMessagesLeavesAQuitMessageForTheLoopThatOwnsIt) {
  TApplication app;
  app.Initialize();
  PostQuitMessage(3);
  app.ProcessMessages();
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
