// The screen's colour depth and the high-contrast setting on Win32.
#include "platform/Display.h"

#include <windows.h>

#include "platform/Exceptions.h"
#include "platform/win32/ExceptionErrorText.h"
#include "platform/win32/Owned.h"

namespace Platform {

int DisplayBitsPerPixel() {
  // The screen's context is given back when dc goes out of scope, also when
  // the error below is raised.
  TWindowDC dc(nullptr);
  if (!dc) throw EOSError("The screen's device context is not available: " + SystemErrorText(GetLastError()));
  return GetDeviceCaps(dc.Get(), BITSPIXEL) * GetDeviceCaps(dc.Get(), PLANES);
}

bool HighContrastOn() {
  HIGHCONTRASTA setting = {};
  setting.cbSize = sizeof setting;
  return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
         (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace Platform
