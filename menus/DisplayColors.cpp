// Both tests read bits per pixel times planes of the screen. A screen whose
// depth cannot be read counts as a poor one: the menu then takes its
// plainest looks, which work everywhere. The theme is read apart from the
// depth: it decides alone whether the menu's own colours are used at all.
#include "menus/DisplayColors.h"

#include "platform/Display.h"

TDisplayColors ReadDisplayColors() {
  TDisplayColors colors;
  try {
    const int bits = Platform::DisplayBitsPerPixel();
    colors.HighColor = bits > 8;
    colors.AtLeast256 = bits >= 8;
  } catch (...) {
  }
  colors.HighContrast = Platform::HighContrastOn();
  return colors;
}

bool IsHighColorDisplay() { return ReadDisplayColors().HighColor; }
bool HasAtLeast256Colors() { return ReadDisplayColors().AtLeast256; }
