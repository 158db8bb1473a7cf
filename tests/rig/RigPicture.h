#pragma once
// Inside the rig: a picture in memory, to copy a part of the screen into or
// draw into, and to compare pixel for pixel.
#include <windows.h>

#include "platform/win32/Owned.h"

namespace Rig {

// A picture of width x height pixels in 32-bit colour, to draw into and
// compare.
class Picture {
 public:
  Picture(int width, int height)
      : Width(width),
        Height(height),
        FDC(CreateCompatibleDC(nullptr)),
        FBitmap(MakeBitmap(FDC.Get(), width, height, &FBits)),
        FSelect(FDC.Get(), FBitmap.Get()) {}

  HDC DC() const { return FDC.Get(); }
  int Count() const { return FBits ? Width * Height : 0; }
  // As the bitmap holds it: 0x00RRGGBB.
  DWORD Pixel(int i) const { return FBits[i] & 0xFFFFFF; }
  // As GDI gives colours: 0x00BBGGRR.
  COLORREF Colour(int i) const { return RGB(GetBValue(Pixel(i)), GetGValue(Pixel(i)), GetRValue(Pixel(i))); }
  // Copies the screen's pixels from this point on.
  void CopyFromScreen(int left, int top) {
    {
      TWindowDC screen(nullptr);
      BitBlt(DC(), 0, 0, Width, Height, screen.Get(), left, top, SRCCOPY);
    }
    GdiFlush();
  }
  void Fill(DWORD colour) {
    for (int i = 0; i < Count(); ++i) FBits[i] = colour;
  }
  bool SameAs(const Picture& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
      if (Pixel(i) != other.Pixel(i)) return false;
    return true;
  }

  const int Width, Height;

 private:
  static HBITMAP MakeBitmap(HDC dc, int width, int height, DWORD** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(bits), nullptr, 0);
  }

  // In this order: the bits are set while the bitmap is made, and the
  // bitmap leaves the context before either is deleted.
  DWORD* FBits = nullptr;
  TOwned<MemoryDC> FDC;
  TOwned<GdiObject> FBitmap;
  TSelectObject FSelect;
};

}  // namespace Rig
