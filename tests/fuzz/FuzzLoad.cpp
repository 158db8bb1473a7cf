// Fuzzes loading as the menu program does it: the bytes are the program's
// configuration file on the headless machine, and the run controller loads
// the string pool, the installer groups and every action from it, building
// the installation dialogs as it goes. Any input must load or be refused
// with the system's own error, never crash, leak, hang or take all memory.
// Nothing runs: showing the dialogs is not loading.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/PelmoraMain.h"
#include "menus/XPInstallationGroupFram.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Headless::Reset();
  TPelmora::FreeAll();
  Application = new TApplication();
  Application->Initialize();
  Screen = new TScreen();
  // The bitmaps the program is built with, so the XP-style menus load too.
  for (const char* bitmap : XPBitmaps::All) Headless::AddBitmapResource(bitmap, 1, 1);
  Headless::AddFile("C:\\Medium\\Pelmora.ini", std::string(reinterpret_cast<const char*>(data), size));
  try {
    TPelmora::Instance()->LoadConfiguration();
  } catch (const Exception&) {
    // Refused with a reason: what the program reports and ends with.
  }
  delete Screen;
  Screen = nullptr;
  delete Application;
  Application = nullptr;
  TPelmora::FreeAll();
  return 0;
}
