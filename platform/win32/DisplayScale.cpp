// The display's own resolution, which a form applies to its windows at
// their first showing (see Forms.h). The program is DPI-aware (its
// manifest says so): the screen's device context gives the real
// resolution, and Windows stretches nothing.
#include <windows.h>

#include "platform/Graphics.h"
#include "platform/win32/Owned.h"

int Platform::DisplayPixelsPerInch() {
  TWindowDC screen(nullptr);
  const int pixelsPerInch = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
  return pixelsPerInch > 0 ? pixelsPerInch : TDisplayScale::DesignPixelsPerInch;
}
