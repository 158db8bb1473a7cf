// The portable part of the graphics objects: fonts, pictures and the
// scaling arithmetic.
#include "platform/Graphics.h"

#include <cstring>

int MulDivRounded(int a, int b, int c) {
  if (c == 0) return -1;  // as the system's MulDiv
  long long n = static_cast<long long>(a) * b;
  long long d = c;
  if (d < 0) n = -n, d = -d;
  // Rounded to the nearest, halves away from zero.
  const long long q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
  if (q > 2147483647LL || q < -2147483647LL - 1) return -1;
  return static_cast<int>(q);
}

int TDisplayScale::UnitsUp(int pixels) const {
  const long long n = static_cast<long long>(pixels) * DesignPixelsPerInch;
  return static_cast<int>(n >= 0 ? (n + PixelsPerInch - 1) / PixelsPerInch : -(-n / PixelsPerInch));
}

int TDisplayScale::UnitsDown(int pixels) const { return -UnitsUp(-pixels); }

TRect TDisplayScale::Covering(const TRect& pixels) const {
  return TRect{UnitsDown(pixels.Left), UnitsDown(pixels.Top), UnitsUp(pixels.Right), UnitsUp(pixels.Bottom)};
}

TFont ScaledFont(const TFont& font, const TDisplayScale& scale) {
  if (scale.Unscaled()) return font;
  // A design's font is a whole number of points (8-point text is 11
  // pixels high at 96 dpi): that many points at the scale, as the system
  // makes a font of that size for such a screen. Scaling the pixels
  // instead would round 16.5 up to 17 at 144 dpi, whose wider text no
  // longer fits where the 96-dpi text did.
  TFont scaled = font;
  const int points = MulDivRounded(font.Height, 72, TDisplayScale::DesignPixelsPerInch);
  scaled.Height = MulDivRounded(points, scale.PixelsPerInch, 72);
  return scaled;
}

bool TFont::SameFace(const TFont& o) const {
  return Height == o.Height && Style == o.Style && Charset == o.Charset && std::strcmp(Name, o.Name) == 0;
}

bool TFont::operator==(const TFont& o) const { return SameFace(o) && Color == o.Color; }

TSize TPicture::Size() const { return FGraphic ? FGraphic->Size() : TSize(); }

TGraphic::~TGraphic() = default;
TCanvas::~TCanvas() = default;
