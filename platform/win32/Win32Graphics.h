#pragma once
// GDI behind the form layer: one font and one brush per distinct value,
// kept for the life of the program, and the canvas graphic controls paint
// on.
#include <windows.h>

#include <string>

#include "platform/Graphics.h"

namespace Win32Graphics {

// Raises EOSError: what failed, then the system's reason for the last error.
[[noreturn]] void RaiseLastError(const std::string& what);

COLORREF ColorRef(TColor color);
// Owned by the cache; never delete what these return.
HFONT FontHandle(const TFont& font);
HBRUSH BrushHandle(TColor color);
// The cursor shown for a cursor id of the component library.
HCURSOR CursorHandle(int cursor);

// Paints on a device context; the caller owns the context. The controls
// paint in their units, the canvas draws at the form's scale.
class TGdiCanvas : public TCanvas {
 public:
  explicit TGdiCanvas(HDC dc, TDisplayScale scale = TDisplayScale()) : FDC(dc), FScale(scale) {}
  ~TGdiCanvas() override;
  void FillRect(const TRect& rect, TColor color) override;
  void TextRect(const TRect& rect, const std::string& text, const TFont& font, unsigned format,
                TColor background) override;
  void Draw(const TRect& rect, const TGraphic& graphic, TDrawMode mode) override;
  void Rectangle(const TRect& rect, TColor pen, TColor brush) override;

 private:
  HDC FDC;
  TDisplayScale FScale;
};

}  // namespace Win32Graphics
