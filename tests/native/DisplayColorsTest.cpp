// The colour-depth tests against screens of every depth the menu must cope
// with, and a screen whose depth cannot be read.
#include <gtest/gtest.h>

#include "menus/DisplayColors.h"
#include "platform/headless/DisplayControls.h"

namespace {

TEST(DisplayColorsTest, DepthDecidesBothTests) {
  struct Row {
    int bitsPerPixel;
    bool highColor;
    bool atLeast256;
  } rows[] = {
      {32, true, true},  {24, true, true},  {16, true, true},
      {15, true, true},  {8, false, true},  // 256 colours: enough for the gradient, not for plain colours
      {4, false, false}, {1, false, false},
  };
  for (const Row& r : rows) {
    Headless::THeadlessDisplay display(r.bitsPerPixel);
    EXPECT_EQ(IsHighColorDisplay(), r.highColor) << r.bitsPerPixel << " bits per pixel";
    EXPECT_EQ(HasAtLeast256Colors(), r.atLeast256) << r.bitsPerPixel << " bits per pixel";
  }
}

TEST(DisplayColorsTest, UnreadableScreenCountsAsPoor) {
  Headless::THeadlessDisplay display(32);
  Headless::SetDisplayReadFails(true);
  EXPECT_FALSE(IsHighColorDisplay());
  EXPECT_FALSE(HasAtLeast256Colors());
}

TEST(DisplayColorsTest, EveryCallReadsTheScreenAnew) {
  Headless::THeadlessDisplay display(32);
  ASSERT_TRUE(IsHighColorDisplay());
  ASSERT_TRUE(HasAtLeast256Colors());
  Headless::SetDisplayBitsPerPixel(4);
  EXPECT_FALSE(IsHighColorDisplay()) << "a depth read before must not be kept";
  EXPECT_FALSE(HasAtLeast256Colors()) << "a depth read before must not be kept";
}

}  // namespace
