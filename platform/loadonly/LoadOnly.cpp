// The load-only machine's setup, on the headless machine it is made of.
#include "platform/loadonly/LoadOnly.h"

#include "platform/headless/DisplayControls.h"
#include "platform/headless/Headless.h"

namespace LoadOnly {

// Forwards to the headless controls to prepare one load: Start wipes the shared machine and
// configures it, bitmaps and files are added after that, and Stop wipes it again.
static_assert(TrueColourBitsPerPixel == Headless::DefaultDisplayBitsPerPixel, "a fresh machine's screen");

// The resets come first because they would undo the program path and screen depth set below.
void Start(const std::string& programPath, int bitsPerPixel) {
  Headless::Reset();
  Headless::ResetDisplay();
  Headless::SetModuleFileName(programPath);
  Headless::SetDisplayBitsPerPixel(bitsPerPixel);
}

void AddBitmapResource(const std::string& name, int width, int height) {
  Headless::AddBitmapResource(name, width, height);
}

void AddFile(const std::string& path, const std::string& content) { Headless::AddFile(path, content); }

void Stop() {
  Headless::ResetDisplay();
  Headless::Reset();
}

}  // namespace LoadOnly
