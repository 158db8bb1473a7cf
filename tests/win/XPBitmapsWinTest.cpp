// The XP-style menu's bitmaps as the program carries them: the resources
// compiled from Pelmora's own resource script, loaded by Windows' own
// decoder, compared pixel for pixel with what the pictures must show.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "platform/win32/Owned.h"
#include "tests/shared/ExpectedXPBitmaps.h"

namespace {

using ExpectedXPBitmaps::Picture;
using ExpectedXPBitmaps::Rgb;

// The screen's depth, to know whether a bitmap converted to the screen's
// format keeps its colours exactly (a palette screen maps them).
int ScreenBitsPerPixel() {
  TWindowDC screen(nullptr);
  // Depth is bits per plane times planes: 32 bits in one plane give 32, 1 bit in four planes gives
  // 4.
  return GetDeviceCaps(screen.Get(), BITSPIXEL) * GetDeviceCaps(screen.Get(), PLANES);
}

TEST(XPBitmapsWinTest, ResourcesAreRle8WithAFullColourTable) {
  for (const Picture& picture : ExpectedXPBitmaps::Pictures()) {
    SCOPED_TRACE(picture.ResourceName);
    HRSRC found = FindResourceA(nullptr, picture.ResourceName, MAKEINTRESOURCEA(2));  // RT_BITMAP
    ASSERT_NE(found, nullptr) << "no bitmap resource of that name";
    // The size is checked first, so that reading the header cannot run past the resource.
    ASSERT_GE(SizeofResource(nullptr, found), sizeof(BITMAPINFOHEADER));
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, found)));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, picture.Width);
    EXPECT_EQ(header->biHeight, picture.Height);
    EXPECT_EQ(header->biBitCount, 8);
    EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RLE8));
    // In an 8-bit bitmap a count of 0 stands for the full 2^8 = 256 colours.
    EXPECT_TRUE(header->biClrUsed == 256 || header->biClrUsed == 0) << "colours used: " << header->biClrUsed;
    // With a 40-byte header the pixels start at 40 + 256 * 4 = 1064, and biSizeImage must account
    // for exactly the rest.
    EXPECT_EQ(SizeofResource(nullptr, found), header->biSize + 256 * sizeof(RGBQUAD) + header->biSizeImage)
        << "the resource holds the header, 256 colours and the compressed pixels";
  }
}

TEST(XPBitmapsWinTest, LoadedBitmapsHaveTheirSizeAndEveryPixelItsColour) {
  struct Load {
    const char* what;
    UINT flags;
    bool exactOnEveryScreen;
  } loads[] = {
      {"as a DIB section", LR_CREATEDIBSECTION, true},
      {"in the screen's format", 0, false},
  };
  // At 8 bits or fewer the screen's format may map colours, so there the second load has only its
  // size checked.
  const bool trueColour = ScreenBitsPerPixel() > 8;
  TWindowDC screen(nullptr);
  for (const Load& load : loads) {
    for (const Picture& picture : ExpectedXPBitmaps::Pictures()) {
      SCOPED_TRACE(std::string(picture.ResourceName) + " " + load.what);
      // Zero width and height without LR_DEFAULTSIZE keep the resource's own size. The owner is
      // declared inside the loop, so each bitmap is released before the next is loaded, also on
      // the continue paths.
      TOwned<GdiObject> bitmap(
          LoadImageA(GetModuleHandleA(nullptr), picture.ResourceName, IMAGE_BITMAP, 0, 0, load.flags));
      ASSERT_TRUE(bitmap) << "LoadImage failed with " << GetLastError();
      BITMAP info = {};
      ASSERT_EQ(GetObjectA(bitmap.Get(), sizeof(info), &info), static_cast<int>(sizeof(info)));
      EXPECT_EQ(info.bmWidth, picture.Width);
      EXPECT_EQ(info.bmHeight, picture.Height);
      // The mismatch is already recorded as a failure; comparing pixels of another size would only
      // add noise.
      if (info.bmWidth != picture.Width || info.bmHeight != picture.Height) continue;
      if (!load.exactOnEveryScreen && !trueColour) continue;

      BITMAPINFO request = {};
      request.bmiHeader.biSize = sizeof(request.bmiHeader);
      request.bmiHeader.biWidth = picture.Width;
      request.bmiHeader.biHeight = -picture.Height;  // top row first
      request.bmiHeader.biPlanes = 1;
      // At 32 bits a row is width * 4 bytes and never padded, so the rows fill the RGBQUAD vector
      // without gaps, and no colour table is written behind the header.
      request.bmiHeader.biBitCount = 32;
      request.bmiHeader.biCompression = BI_RGB;
      std::vector<RGBQUAD> pixels(static_cast<size_t>(picture.Width) * picture.Height);
      // GetDIBits returns the number of rows copied, so anything short of the full height stops
      // the test before unfilled pixels are compared.
      ASSERT_EQ(GetDIBits(screen.Get(), static_cast<HBITMAP>(bitmap.Get()), 0, picture.Height, pixels.data(), &request,
                          DIB_RGB_COLORS),
                picture.Height);
      int wrong = 0;
      for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
          const RGBQUAD& q = pixels[static_cast<size_t>(y) * picture.Width + x];
          const Rgb actual{q.rgbRed, q.rgbGreen, q.rgbBlue};
          const Rgb expected = picture.ColourAt(x, y);
          // The counter grows only on a mismatch, thanks to the short circuit, and only the first
          // five are listed: with 12 wrong pixels, five are described and the check after the
          // loops reports 12.
          if (actual != expected && ++wrong <= 5) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected " << expected << ", actual " << actual;
          }
        }
      }
      EXPECT_EQ(wrong, 0) << "pixels of the wrong colour";
    }
  }
}

}  // namespace
