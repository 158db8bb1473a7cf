// The headless screen: a depth and a high-contrast setting that tests set,
// and a depth read that can be made to fail.
#include "platform/Display.h"

#include "platform/Exceptions.h"
#include "platform/headless/DisplayControls.h"

namespace {

struct Screen {
  int BitsPerPixel = Headless::DefaultDisplayBitsPerPixel;
  bool ReadFails = false;
  bool HighContrast = false;
};
Screen& TheScreen() {
  static Screen screen;
  return screen;
}

}  // namespace

namespace Platform {

int DisplayBitsPerPixel() {
  if (TheScreen().ReadFails) throw EOSError("The screen's device context is not available.");
  return TheScreen().BitsPerPixel;
}

bool HighContrastOn() { return TheScreen().HighContrast; }

}  // namespace Platform

namespace Headless {

void SetDisplayBitsPerPixel(int bitsPerPixel) { TheScreen().BitsPerPixel = bitsPerPixel; }
void SetDisplayReadFails(bool fails) { TheScreen().ReadFails = fails; }
void SetHighContrast(bool on) { TheScreen().HighContrast = on; }
void ResetDisplay() { TheScreen() = Screen(); }

}  // namespace Headless
