#pragma once
// Geometry, colours, fonts, pictures and the canvas that graphic controls
// draw on. Portable: the platform supplies the canvas, the pictures and the
// text measurements (platform/win32 with GDI, platform/headless with a fixed
// rule that tests can reason about).
#include <cstdint>
#include <memory>
#include <string>

struct TPoint {
  int X = 0;
  int Y = 0;
};

struct TSize {
  int Width = 0;
  int Height = 0;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  bool operator==(const TRect& o) const {
    return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
  }
  bool operator!=(const TRect& o) const { return !(*this == o); }
};

inline TRect Bounds(int left, int top, int width, int height) { return TRect{left, top, left + width, top + height}; }

// (a * b) / c rounded half away from zero, as the system's MulDiv, without
// overflow on the way: the scaling arithmetic of form layouts.
int MulDivRounded(int a, int b, int c);

// The screen's scale, applied by the form layer to a form's windows: the
// controls keep their layout in 96-dpi units, their windows, fonts and
// pictures are made at PixelsPerInch. Rectangles are scaled by their
// edges, so neighbours stay neighbours and each edge is within half a
// pixel of the exact one; a measured length comes back in units rounded
// up, so that scaled again it still holds what was measured.
struct TDisplayScale {
  static constexpr int DesignPixelsPerInch = 96;
  int PixelsPerInch = DesignPixelsPerInch;
  bool Unscaled() const { return PixelsPerInch == DesignPixelsPerInch; }
  int Pixels(int units) const { return MulDivRounded(units, PixelsPerInch, DesignPixelsPerInch); }
  TRect Pixels(const TRect& units) const {
    return TRect{Pixels(units.Left), Pixels(units.Top), Pixels(units.Right), Pixels(units.Bottom)};
  }
  int UnitsUp(int pixels) const;
  int UnitsDown(int pixels) const;
  // A rectangle of pixels as the units that cover it.
  TRect Covering(const TRect& pixels) const;
};

// A colour as Windows writes it: 0x00BBGGRR, or a system colour (its
// COLOR_* index with the top bit set), which the platform resolves.
using TColor = uint32_t;
constexpr TColor clBtnFace = 0x8000000Fu;
constexpr TColor clWindowText = 0x80000008u;
constexpr TColor clWindow = 0x80000005u;
constexpr TColor clBlack = 0x000000u;
constexpr TColor clWhite = 0xFFFFFFu;
constexpr TColor clSilver = 0xC0C0C0u;
constexpr TColor clGray = 0x808080u;
// No colour: a transparent background, or "take the parent's".
constexpr TColor clNone = 0x1FFFFFFFu;

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
constexpr uint8_t DefaultCharset = 1;  // DEFAULT_CHARSET

// A font as a form's design gives it. Height is in pixels; negative means
// the character height without internal leading, as in the system's
// LOGFONT. The face name is a text of the program (designs name their
// fonts), never one read at run time. A font's handle is the platform's
// business (it caches one per distinct font).
struct TFont {
  const char* Name = "MS Sans Serif";
  int Height = -11;
  uint8_t Style = 0;  // TFontStyle bits
  TColor Color = clWindowText;
  uint8_t Charset = DefaultCharset;
  // The same face, size and style: the same handle on the platform.
  bool SameFace(const TFont& o) const;
  bool operator==(const TFont& o) const;
  bool operator!=(const TFont& o) const { return !(*this == o); }
};

// The font at the scale: its height in pixels there for the design's point
// size; at 96 dpi the font itself.
TFont ScaledFont(const TFont& font, const TDisplayScale& scale);

// A picture the platform loaded (an icon or a bitmap). The platform's canvas
// knows how to draw its own kind.
class TGraphic {
 public:
  virtual ~TGraphic();
  virtual TSize Size() const = 0;
};

// What an image shows; empty until something is loaded. Pictures share
// their graphic: copying one is cheap.
class TPicture {
 public:
  TPicture() = default;
  explicit TPicture(std::shared_ptr<TGraphic> graphic) : FGraphic(std::move(graphic)) {}
  bool Empty() const { return !FGraphic; }
  const TGraphic* Graphic() const { return FGraphic.get(); }
  TSize Size() const;

 private:
  std::shared_ptr<TGraphic> FGraphic;
};

// Flags of TCanvas::TextRect and Platform::TextExtent.
namespace TextFormat {
constexpr unsigned Left = 0, Center = 1, Right = 2;
constexpr unsigned WordBreak = 0x10;
constexpr unsigned SingleLine = 0x20;
// '&' is shown as it is instead of underlining the next letter.
constexpr unsigned NoPrefix = 0x800;
}  // namespace TextFormat

// How an image places its picture in its bounds.
enum class TDrawMode : uint8_t { TopLeft, Center, Stretch };

// The surface a windowed control paints its graphic children on, in the
// control's client coordinates.
class TCanvas {
 public:
  virtual ~TCanvas();
  virtual void FillRect(const TRect& rect, TColor color) = 0;
  // Text in the rectangle with the font; background clNone leaves what is
  // beneath visible.
  virtual void TextRect(const TRect& rect, const std::string& text, const TFont& font, unsigned format,
                        TColor background) = 0;
  virtual void Draw(const TRect& rect, const TGraphic& graphic, TDrawMode mode) = 0;
  // A rectangle filled with brush and outlined, one pixel wide, in pen;
  // clNone leaves out the filling or the outline.
  virtual void Rectangle(const TRect& rect, TColor pen, TColor brush) = 0;
};

namespace Platform {
// The screen in pixels, and its resolution in pixels per inch as layouts
// see it (a layout's text-height rule, see Forms.h). Where the platform
// scales the windows itself (Win32: the program is DPI-aware) that is the
// design's 96, and DisplayPixelsPerInch is the display's own, which the
// form layer applies to a form at its first showing.
TSize ScreenSize();
int ScreenPixelsPerInch();
int DisplayPixelsPerInch();
// The height of a line of text in the font on the screen (the height of
// "0"); forms compare it with their design to decide on scaling.
int TextHeight(const TFont& font);
// The size text takes in the font: one line, or wrapped at maxWidth with
// TextFormat::WordBreak. '&' marks an accelerator unless NoPrefix is given.
// Measured with the font at the display's scale, given back in units
// (rounded up: the scaled box holds the text as the screen draws it).
TSize TextExtent(const TFont& font, const std::string& text, unsigned format, int maxWidth);
// The program's icon resource 1 at the size of a large icon (32 x 32 at
// 96 dots per inch), its image chosen for that size at the display's scale. Raises EOSError when it cannot be loaded.
std::shared_ptr<TGraphic> LoadApplicationIcon();
}  // namespace Platform
