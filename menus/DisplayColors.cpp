// Both tests read bits per pixel times planes of the screen. A screen whose
// depth cannot be read counts as a poor one: the menu then takes its
// plainest looks, which work everywhere.
#include "menus/DisplayColors.h"

#include "platform/Display.h"

bool IsHighColorDisplay() {
  try {
    return Platform::DisplayBitsPerPixel() > 8;
  } catch (...) {
    return false;
  }
}

bool HasAtLeast256Colors() {
  try {
    return Platform::DisplayBitsPerPixel() >= 8;
  } catch (...) {
    return false;
  }
}
