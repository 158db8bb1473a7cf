#pragma once
// What the three bitmaps of the XP-style menu must show, stated here on its
// own terms rather than taken from the script that makes them, so that the
// tests of the built pictures compare against an independent statement.
//
// The gradient line: all rows alike; from the start colour at column 0 each
// channel rises linearly to the peak colour at column 178, falls linearly
// back to the start colour at column 370 and keeps it to the right end.
// Every channel is rounded to the nearest integer, halves up.
#include <cmath>
#include <cstdint>
#include <ostream>

namespace ExpectedXPBitmaps {

struct Rgb {
  int R, G, B;
  bool operator==(const Rgb& o) const { return R == o.R && G == o.G && B == o.B; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.R << ", " << c.G << ", " << c.B << ")";
}

constexpr Rgb GradientStart{99, 134, 219};
constexpr Rgb GradientPeak{213, 222, 244};
constexpr int GradientPeakColumn = 178;
constexpr int GradientEndColumn = 370;
constexpr int GradientWidth = 595, GradientHeight = 4;

constexpr Rgb HeaderBlue{0, 48, 158};
constexpr Rgb FormBlue{90, 126, 220};

// from + (to - from) * steps / span, nearest integer, halves up. The product
// is formed in integers before the one division, so a value that lies
// exactly halfway is exactly halfway in the double too.
inline int Channel(int from, int to, int steps, int span) {
  return from + static_cast<int>(std::floor((to - from) * steps / static_cast<double>(span) + 0.5));
}

inline Rgb GradientColour(int x) {
  const Rgb& s = GradientStart;
  const Rgb& p = GradientPeak;
  if (x <= GradientPeakColumn) {
    return {Channel(s.R, p.R, x, GradientPeakColumn), Channel(s.G, p.G, x, GradientPeakColumn),
            Channel(s.B, p.B, x, GradientPeakColumn)};
  }
  if (x < GradientEndColumn) {
    const int left = GradientEndColumn - x, span = GradientEndColumn - GradientPeakColumn;
    return {Channel(s.R, p.R, left, span), Channel(s.G, p.G, left, span), Channel(s.B, p.B, left, span)};
  }
  return s;
}

struct Picture {
  const char* ResourceName;
  const char* FileName;  // as the build makes it
  int Width, Height;
  Rgb (*ColourAt)(int x, int y);  // y = 0 is the top row
};

inline const Picture (&Pictures())[3] {
  static const Picture pictures[3] = {
      {"GRADIENTLINE", "GradientLine.bmp", GradientWidth, GradientHeight, [](int x, int) { return GradientColour(x); }},
      {"XPTOP", "XPTop.bmp", 32, 32, [](int, int) { return HeaderBlue; }},
      {"XPBACKGROUND", "XPBackground.bmp", 32, 32, [](int, int) { return FormBlue; }},
  };
  return pictures;
}

}  // namespace ExpectedXPBitmaps
