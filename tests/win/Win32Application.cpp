// The Win32 platform layer in process: the application window and message
// processing.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Paths.h"
#include "platform/Platform.h"

namespace {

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
  static int fired = 0;
  fired = 0;
  SetTimer(window, 1, 1, [](HWND w, UINT, UINT_PTR id, DWORD) {
    ++fired;
    KillTimer(w, id);
  });
  for (int i = 0; i < 100 && fired == 0; ++i) {
    Sleep(5);
    app.ProcessMessages();
  }
  EXPECT_EQ(fired, 1);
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
