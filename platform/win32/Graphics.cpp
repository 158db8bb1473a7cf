// GDI for the form layer: cached fonts and brushes, text measured as the
// system draws it (DrawText with DT_CALCRECT), pictures (icons, bitmaps and
// metafiles, all decoded by the system), and the canvas of graphic
// controls.
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Exceptions.h"
#include "platform/Pictures.h"
#include "platform/Text.h"
#include "platform/win32/ExceptionErrorText.h"
#include "platform/win32/Owned.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Graphics.h"

namespace {

// A dialog uses a few fonts and colours: a short list of each, freed when
// the program ends.
struct TCachedFont {
  TFont Font;
  HFONT Handle;
  TCachedFont* Next;
};
struct TCachedBrush {
  COLORREF Color;
  HBRUSH Handle;
  TCachedBrush* Next;
};
struct TCache {
  TCachedFont* Fonts = nullptr;
  TCachedBrush* Brushes = nullptr;
  ~TCache() {
    while (TCachedFont* font = Fonts) {
      Fonts = font->Next;
      TOwned<GdiObject> owned(font->Handle);
      delete font;
    }
    while (TCachedBrush* brush = Brushes) {
      Brushes = brush->Next;
      TOwned<GdiObject> owned(brush->Handle);
      delete brush;
    }
  }
};
TCache& Cache() {
  static TCache cache;
  return cache;
}

UINT DrawTextFlags(unsigned format) {
  UINT flags = DT_EXPANDTABS;
  if (format & TextFormat::Center) flags |= DT_CENTER;
  if (format & TextFormat::Right) flags |= DT_RIGHT;
  flags |= (format & TextFormat::WordBreak) ? DT_WORDBREAK : DT_SINGLELINE;
  if (format & TextFormat::NoPrefix) flags |= DT_NOPREFIX;
  return flags;
}

RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }

// A picture of the system's: an icon, a bitmap or a metafile, drawn into a
// rectangle of a device context and freed with the picture.
class TWin32Graphic : public TGraphic {
 public:
  enum TKind : uint8_t { Icon, Bitmap, Metafile };
  TWin32Graphic(TKind kind, void* handle, TSize size) : FKind(kind), FHandle(handle), FSize(size) {}
  ~TWin32Graphic() override {
    if (FKind == Icon) DestroyIcon(static_cast<HICON>(FHandle));
    if (FKind == Bitmap) DeleteObject(FHandle);
    if (FKind == Metafile) DeleteEnhMetaFile(static_cast<HENHMETAFILE>(FHandle));
  }
  TWin32Graphic(const TWin32Graphic&) = delete;
  TWin32Graphic& operator=(const TWin32Graphic&) = delete;
  // In units: an icon made for the display's scale is its design's size.
  TSize Size() const override { return FSize; }

  // smooth: a picture scaled to the screen is averaged, not cut into
  // whole pixels (a gradient stays a gradient).
  void Draw(HDC dc, const RECT& to, bool smooth) const {
    const int width = to.right - to.left, height = to.bottom - to.top;
    if (FKind == Icon)
      DrawIconEx(dc, to.left, to.top, static_cast<HICON>(FHandle), width, height, 0, nullptr, DI_NORMAL);
    if (FKind == Metafile) PlayEnhMetaFile(dc, static_cast<HENHMETAFILE>(FHandle), &to);
    if (FKind != Bitmap) return;
    TOwned<MemoryDC> source(CreateCompatibleDC(dc));
    if (!source) return;
    TSelectObject selected(source.Get(), FHandle);
    // Whole pixels, no blending, at the design's scale: a stretched plain
    // colour stays that colour. Scaled to the screen, averaged instead.
    SetStretchBltMode(dc, smooth ? HALFTONE : COLORONCOLOR);
    if (smooth) SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, to.left, to.top, width, height, source.Get(), 0, 0, FSize.Width, FSize.Height, SRCCOPY);
  }

 private:
  TKind FKind;
  void* FHandle;
  TSize FSize;
};

// The picture for a handle the system gave; a null handle is an error.
std::shared_ptr<TGraphic> Picture(TWin32Graphic::TKind kind, void* handle, TSize size, const std::string& path) {
  if (!handle) RaisePictureError(path, "the system cannot read it");
  if (kind == TWin32Graphic::Bitmap) {
    BITMAP info = {};
    GetObjectA(handle, sizeof info, &info);
    size = TSize{info.bmWidth, info.bmHeight};
  }
  return std::make_shared<TWin32Graphic>(kind, handle, size);
}

}  // namespace

namespace Win32Graphics {

void RaiseLastError(const std::string& what) {
  const DWORD code = GetLastError();
  throw EOSError(Concat({what, ": ", SystemErrorText(code)}));
}

COLORREF ColorRef(TColor color) {
  if (color & 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
  return color & 0xFFFFFFu;
}

HFONT FontHandle(const TFont& font) {
  // The colour is the painter's business, not the font's.
  for (const TCachedFont* cached = Cache().Fonts; cached; cached = cached->Next)
    if (cached->Font.SameFace(font)) return cached->Handle;
  LOGFONTA description = {};
  description.lfHeight = font.Height;
  description.lfWeight = (font.Style & fsBold) ? FW_BOLD : FW_NORMAL;
  description.lfItalic = (font.Style & fsItalic) != 0;
  description.lfUnderline = (font.Style & fsUnderline) != 0;
  description.lfStrikeOut = (font.Style & fsStrikeOut) != 0;
  description.lfCharSet = font.Charset;
  lstrcpynA(description.lfFaceName, font.Name, LF_FACESIZE);
  HFONT handle = CreateFontIndirectA(&description);
  if (!handle) RaiseLastError(std::string("Cannot create the font ") + font.Name);
  Cache().Fonts = new TCachedFont{font, handle, Cache().Fonts};
  return handle;
}

HBRUSH BrushHandle(TColor color) {
  const COLORREF value = ColorRef(color);
  for (const TCachedBrush* cached = Cache().Brushes; cached; cached = cached->Next)
    if (cached->Color == value) return cached->Handle;
  HBRUSH handle = CreateSolidBrush(value);
  if (!handle) RaiseLastError("Cannot create a brush");
  Cache().Brushes = new TCachedBrush{value, handle, Cache().Brushes};
  return handle;
}

HCURSOR CursorHandle(int cursor) {
  switch (cursor) {
    case CursorId::HourGlass:
      return LoadCursorA(nullptr, IDC_WAIT);
    case Cursors::HandPoint:
      return LoadCursorA(nullptr, IDC_HAND);
    default:
      return LoadCursorA(nullptr, IDC_ARROW);
  }
}

void TGdiCanvas::FillRect(const TRect& rect, TColor color) {
  const RECT r = ToRECT(FScale.Pixels(rect));
  ::FillRect(FDC, &r, BrushHandle(color));
}

void TGdiCanvas::TextRect(const TRect& rect, const std::string& text, const TFont& font, unsigned format,
                          TColor background) {
  if (background != clNone) FillRect(rect, background);
  TSelectObject selected(FDC, FontHandle(ScaledFont(font, FScale)));
  SetBkMode(FDC, TRANSPARENT);
  SetTextColor(FDC, ColorRef(font.Color));
  RECT r = ToRECT(FScale.Pixels(rect));
  const std::vector<wchar_t> wide = Utf8ToWide(text);
  DrawTextW(FDC, wide.data(), static_cast<int>(wide.size() - 1), &r, DrawTextFlags(format));
}

TGdiCanvas::~TGdiCanvas() = default;

void TGdiCanvas::Rectangle(const TRect& rect, TColor pen, TColor brush) {
  const RECT r = ToRECT(FScale.Pixels(rect));
  if (brush != clNone) ::FillRect(FDC, &r, BrushHandle(brush));
  if (pen != clNone) FrameRect(FDC, &r, BrushHandle(pen));
}

void TGdiCanvas::Draw(const TRect& rect, const TGraphic& graphic, TDrawMode mode) {
  const auto& picture = static_cast<const TWin32Graphic&>(graphic);
  const TSize size = picture.Size();
  int x = rect.Left, y = rect.Top, width = size.Width, height = size.Height;
  if (mode == TDrawMode::Stretch) {
    width = rect.Width();
    height = rect.Height();
  } else if (mode == TDrawMode::Center) {
    x += (rect.Width() - width) / 2;
    y += (rect.Height() - height) / 2;
  }
  // A picture never paints beyond its image's bounds.
  const TRect clip = FScale.Pixels(rect);
  const int saved = SaveDC(FDC);
  IntersectClipRect(FDC, clip.Left, clip.Top, clip.Right, clip.Bottom);
  picture.Draw(FDC, ToRECT(FScale.Pixels(Bounds(x, y, width, height))), !FScale.Unscaled());
  RestoreDC(FDC, saved);
}

}  // namespace Win32Graphics

TSize Platform::ScreenSize() { return TSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// The program is DPI-aware and scales its forms' windows itself: layouts
// see the design's screen (DisplayScale.cpp has the display's own).
int Platform::ScreenPixelsPerInch() { return TDisplayScale::DesignPixelsPerInch; }

namespace {
// Texts are measured in a memory device context made once: it has the
// screen's resolution and fonts, so it measures as the screen draws, and
// costs nothing at each measure, where a screen context taken and given
// back each time cost a menu's model some tenths of a millisecond. It
// holds nothing but itself (each measure gives its font back), and ends
// with the program.
HDC MeasuringDC() {
  static const HDC dc = CreateCompatibleDC(nullptr);
  return dc;
}
}  // namespace

int Platform::TextHeight(const TFont& font) {
  HDC dc = MeasuringDC();
  if (!dc) return 0;
  TSelectObject selected(dc, Win32Graphics::FontHandle(font));
  SIZE size = {};
  GetTextExtentPoint32A(dc, "0", 1, &size);
  return size.cy;
}

TSize Platform::TextExtent(const TFont& font, const std::string& text, unsigned format, int maxWidth) {
  HDC dc = MeasuringDC();
  if (!dc) return TSize();
  // As the screen draws it, in the font at the display's scale.
  const TDisplayScale scale{DisplayPixelsPerInch()};
  TSelectObject selected(dc, Win32Graphics::FontHandle(ScaledFont(font, scale)));
  RECT r = {0, 0, scale.Pixels(maxWidth), 0};
  const std::vector<wchar_t> wide = Utf8ToWide(text);
  DrawTextW(dc, wide.data(), static_cast<int>(wide.size() - 1), &r, DrawTextFlags(format) | DT_CALCRECT);
  return TSize{scale.UnitsUp(r.right - r.left), scale.UnitsUp(r.bottom - r.top)};
}

namespace {
// A large icon in units (the system's size on a 96-dpi screen, 32 x 32 on
// a scaled one, whose system size is the scaled one already).
TSize LargeIconUnits(const TDisplayScale& scale) {
  if (!scale.Unscaled()) return TSize{32, 32};
  return TSize{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
}
}  // namespace

std::shared_ptr<TGraphic> Platform::LoadApplicationIcon() {
  // The image of the icon that fits the display's size best.
  const TDisplayScale scale{DisplayPixelsPerInch()};
  const TSize units = LargeIconUnits(scale);
  const int width = scale.Pixels(units.Width), height = scale.Pixels(units.Height);
  HICON icon = static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
  if (!icon) Win32Graphics::RaiseLastError("Cannot load the program's icon");
  return Picture(TWin32Graphic::Icon, icon, units, std::string());
}

std::shared_ptr<TGraphic> Platform::CreatePicture(const TPictureFile& file) {
  const BYTE* data = reinterpret_cast<const BYTE*>(file.Data.data());
  const UINT length = static_cast<UINT>(file.Data.size() - file.Offset);
  switch (file.Kind) {
    case TPictureKind::Bitmap: {
      // The header, masks and colours copied to aligned memory (the pixels
      // begin after them, so the copy holds all the system reads of them);
      // the system decodes the pixels (RLE included, up to the size the
      // header gives) from the file's bytes, which hold them all.
      std::vector<DWORD> header((file.BitsOffset - file.Offset + 3) / 4);
      memcpy(header.data(), data + file.Offset, file.BitsOffset - file.Offset);
      const auto* info = reinterpret_cast<const BITMAPINFO*>(header.data());
      TWindowDC screen(nullptr);
      return Picture(
          TWin32Graphic::Bitmap,
          CreateDIBitmap(screen.Get(), &info->bmiHeader, CBM_INIT, data + file.BitsOffset, info, DIB_RGB_COLORS),
          file.Size, file.Path);
    }
    case TPictureKind::Icon: {
      // The image of the system's large-icon size, as the program's own,
      // chosen by the system from the directory as its resources hold it
      // (the image's number in place of its offset), then made from the
      // checked bytes of that image, copied to aligned memory: what was
      // checked is what the system decodes. One copy buffer of the file's
      // size holds either: the directory is shorter than the file's, the
      // image no longer than the file.
      // The size is the display's: the image that fits the scaled size.
      const TDisplayScale scale{DisplayPixelsPerInch()};
      const TSize units = LargeIconUnits(scale);
      const int width = scale.Pixels(units.Width), height = scale.Pixels(units.Height);
      const unsigned count = data[4] | data[5] << 8;
      std::vector<DWORD> aligned((file.Data.size() + 3) / 4);
      BYTE* bytes = reinterpret_cast<BYTE*>(aligned.data());
      memcpy(bytes, data, 6);
      for (unsigned i = 0; i < count; ++i) {
        memcpy(bytes + 6 + 14 * i, data + 6 + 16 * i, 12);
        bytes[18 + 14 * i] = static_cast<BYTE>(i + 1);
        bytes[19 + 14 * i] = static_cast<BYTE>((i + 1) >> 8);
      }
      const unsigned id = LookupIconIdFromDirectoryEx(bytes, TRUE, width, height, LR_DEFAULTCOLOR);
      HICON icon = nullptr;
      if (id >= 1 && id <= count) {
        DWORD entry[2];
        memcpy(entry, data + 6 + 16 * (id - 1) + 8, sizeof entry);  // its length, its offset
        memcpy(aligned.data(), data + entry[1], entry[0]);
        icon = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(aligned.data()), entry[0], TRUE, 0x00030000, width,
                                        height, LR_DEFAULTCOLOR);
      }
      return Picture(TWin32Graphic::Icon, icon, units, file.Path);
    }
    case TPictureKind::Metafile: {
      // Played at the size it is meant to have, in hundredths of a
      // millimetre.
      const int pixelsPerInch = Platform::ScreenPixelsPerInch();
      METAFILEPICT picture = {MM_ANISOTROPIC, MulDiv(file.Size.Width, 2540, pixelsPerInch),
                              MulDiv(file.Size.Height, 2540, pixelsPerInch), nullptr};
      return Picture(TWin32Graphic::Metafile, SetWinMetaFileBits(length, data + file.Offset, nullptr, &picture),
                     file.Size, file.Path);
    }
    default:
      return Picture(TWin32Graphic::Metafile, SetEnhMetaFileBits(length, data), file.Size, file.Path);
  }
}

std::shared_ptr<TGraphic> Platform::LoadBitmapResource(const char* name) {
  // A DIB section keeps the bitmap's own colours on a screen of any depth.
  HANDLE bitmap = LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  if (!bitmap) throw EResNotFound(Concat({"Resource ", name, " not found"}));
  return Picture(TWin32Graphic::Bitmap, bitmap, TSize(), std::string());
}
