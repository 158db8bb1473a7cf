// The screen's colour depth as the system reads it, on the screen the tests
// run on. tools/wine/with-wine-display.sh starts Xvfb at depth 24, which Wine
// reports as 32 bits per pixel; the same test runs again on an 8-bit screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "menus/DisplayColors.h"
#include "platform/Display.h"

namespace {

// What Wine reports for the depth of the Xvfb screen the tests were started
// on (XVFB_SCREEN as "WIDTHxHEIGHTxDEPTH", depth 24 when not set).
int ExpectedBitsPerPixel() {
  const char* screen = std::getenv("XVFB_SCREEN");
  const std::string geometry = screen && *screen ? screen : "1024x768x24";
  const int depth = std::atoi(geometry.substr(geometry.rfind('x') + 1).c_str());
  if (depth > 16) return 32;  // 24 and 30 come out as 32
  if (depth > 8) return 16;   // 15 and 16 both come out as 16
  return depth;
}

TEST(DisplayWinTest, DepthIsBitsPerPixelTimesPlanesOfTheScreen) {
  const int expected = ExpectedBitsPerPixel();
  EXPECT_EQ(Platform::DisplayBitsPerPixel(), expected);

  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  const int direct = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(Platform::DisplayBitsPerPixel(), direct);

  EXPECT_EQ(IsHighColorDisplay(), expected > 8) << expected << " bits per pixel";
  EXPECT_EQ(HasAtLeast256Colors(), expected >= 8) << expected << " bits per pixel";
}

}  // namespace
