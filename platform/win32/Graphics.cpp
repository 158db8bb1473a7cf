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
#include "platform/win32/Owned.h"
#include "platform/win32/Win32Error.h"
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

// A picture of the system's, drawn into a rectangle of a device context.
class TWin32Graphic : public TGraphic {
 public:
  explicit TWin32Graphic(TSize size) : FSize(size) {}
  TSize Size() const override { return FSize; }
  virtual void Draw(HDC dc, const RECT& to) const = 0;

 private:
  TSize FSize;
};

class TWin32Icon : public TWin32Graphic {
 public:
  TWin32Icon(HICON icon, TSize size) : TWin32Graphic(size), FIcon(icon) {}
  void Draw(HDC dc, const RECT& to) const override {
    DrawIconEx(dc, to.left, to.top, FIcon.Get(), to.right - to.left, to.bottom - to.top, 0, nullptr, DI_NORMAL);
  }

 private:
  TOwned<IconHandle> FIcon;
};

class TWin32Bitmap : public TWin32Graphic {
 public:
  explicit TWin32Bitmap(HBITMAP bitmap) : TWin32Graphic(SizeOf(bitmap)), FBitmap(bitmap) {}
  void Draw(HDC dc, const RECT& to) const override {
    TOwned<MemoryDC> source(CreateCompatibleDC(dc));
    if (!source) return;
    TSelectObject selected(source.Get(), FBitmap.Get());
    // Whole pixels, no blending: a stretched plain colour stays that
    // colour.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, source.Get(), 0, 0, Size().Width,
               Size().Height, SRCCOPY);
  }

 private:
  static TSize SizeOf(HBITMAP bitmap) {
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    return TSize{info.bmWidth, info.bmHeight};
  }
  TOwned<GdiObject> FBitmap;
};

class TWin32Metafile : public TWin32Graphic {
 public:
  TWin32Metafile(HENHMETAFILE metafile, TSize size) : TWin32Graphic(size), FMetafile(metafile) {}
  ~TWin32Metafile() override { DeleteEnhMetaFile(FMetafile); }
  void Draw(HDC dc, const RECT& to) const override { PlayEnhMetaFile(dc, FMetafile, &to); }

 private:
  HENHMETAFILE FMetafile;
};

}  // namespace

namespace Win32Graphics {

void RaiseLastError(const std::string& what) {
  const DWORD code = GetLastError();
  throw EOSError(what + ": " + SystemErrorText(code));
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
  const RECT r = ToRECT(rect);
  ::FillRect(FDC, &r, BrushHandle(color));
}

void TGdiCanvas::TextRect(const TRect& rect, const std::string& text, const TFont& font, unsigned format,
                          TColor background) {
  if (background != clNone) FillRect(rect, background);
  TSelectObject selected(FDC, FontHandle(font));
  SetBkMode(FDC, TRANSPARENT);
  SetTextColor(FDC, ColorRef(font.Color));
  RECT r = ToRECT(rect);
  DrawTextA(FDC, text.data(), static_cast<int>(text.size()), &r, DrawTextFlags(format));
}

void TGdiCanvas::Rectangle(const TRect& rect, TColor pen, TColor brush) {
  const RECT r = ToRECT(rect);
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
  const int saved = SaveDC(FDC);
  IntersectClipRect(FDC, rect.Left, rect.Top, rect.Right, rect.Bottom);
  picture.Draw(FDC, RECT{x, y, x + width, y + height});
  RestoreDC(FDC, saved);
}

}  // namespace Win32Graphics

TSize Platform::ScreenSize() { return TSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

int Platform::ScreenPixelsPerInch() {
  TWindowDC screen(nullptr);
  return screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
}

int Platform::TextHeight(const TFont& font) {
  TWindowDC screen(nullptr);
  if (!screen) return 0;
  TSelectObject selected(screen.Get(), Win32Graphics::FontHandle(font));
  SIZE size = {};
  GetTextExtentPoint32A(screen.Get(), "0", 1, &size);
  return size.cy;
}

TSize Platform::TextExtent(const TFont& font, const std::string& text, unsigned format, int maxWidth) {
  TWindowDC screen(nullptr);
  if (!screen) return TSize();
  TSelectObject selected(screen.Get(), Win32Graphics::FontHandle(font));
  RECT r = {0, 0, maxWidth, 0};
  DrawTextA(screen.Get(), text.data(), static_cast<int>(text.size()), &r, DrawTextFlags(format) | DT_CALCRECT);
  return TSize{r.right - r.left, r.bottom - r.top};
}

std::shared_ptr<TGraphic> Platform::LoadApplicationIcon() {
  const int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
  HICON icon = static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
  if (!icon) Win32Graphics::RaiseLastError("Cannot load the program's icon");
  return std::make_shared<TWin32Icon>(icon, TSize{width, height});
}

std::shared_ptr<TGraphic> Platform::CreatePicture(const TPictureFile& file) {
  const char* data = file.Data.data();
  switch (file.Kind) {
    case TPictureKind::Bitmap: {
      // The header and colours copied to aligned memory; the system decodes
      // the pixels (RLE included) into a bitmap for the screen.
      std::vector<DWORD> header((file.BitsOffset - file.Offset + 3) / 4);
      memcpy(header.data(), data + file.Offset, file.BitsOffset - file.Offset);
      const auto* info = reinterpret_cast<const BITMAPINFO*>(header.data());
      TWindowDC screen(nullptr);
      HBITMAP bitmap = CreateDIBitmap(screen.Get(), &info->bmiHeader, CBM_INIT, data + file.BitsOffset, info,
                                      DIB_RGB_COLORS);
      if (!bitmap) RaisePictureError(file.Path, "the system cannot read the bitmap");
      return std::make_shared<TWin32Bitmap>(bitmap);
    }
    case TPictureKind::Icon: {
      // The image of the system's large-icon size, as the program's own.
      const int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
      HICON icon = static_cast<HICON>(
          LoadImageA(nullptr, file.Path.c_str(), IMAGE_ICON, width, height, LR_LOADFROMFILE));
      if (!icon) RaisePictureError(file.Path, "the system cannot read the icon: " + SystemErrorText(GetLastError()));
      return std::make_shared<TWin32Icon>(icon, TSize{width, height});
    }
    case TPictureKind::Metafile: {
      // The size it is meant to have, in hundredths of a millimetre.
      const int pixelsPerInch = Platform::ScreenPixelsPerInch();
      METAFILEPICT picture = {MM_ANISOTROPIC, MulDiv(file.Size.Width, 2540, pixelsPerInch),
                              MulDiv(file.Size.Height, 2540, pixelsPerInch), nullptr};
      HENHMETAFILE metafile =
          SetWinMetaFileBits(static_cast<UINT>(file.Data.size() - file.Offset),
                             reinterpret_cast<const BYTE*>(data + file.Offset), nullptr, &picture);
      if (!metafile) RaisePictureError(file.Path, "the system cannot read the metafile");
      return std::make_shared<TWin32Metafile>(metafile, file.Size);
    }
    case TPictureKind::EnhMetafile:
    default: {
      HENHMETAFILE metafile =
          SetEnhMetaFileBits(static_cast<UINT>(file.Data.size()), reinterpret_cast<const BYTE*>(data));
      if (!metafile) RaisePictureError(file.Path, "the system cannot read the metafile");
      return std::make_shared<TWin32Metafile>(metafile, file.Size);
    }
  }
}

std::shared_ptr<TGraphic> Platform::LoadBitmapResource(const char* name) {
  // A DIB section keeps the bitmap's own colours on a screen of any depth.
  HBITMAP bitmap =
      static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) throw EResNotFound(std::string("Resource ") + name + " not found");
  return std::make_shared<TWin32Bitmap>(bitmap);
}
