#pragma once
// The display tests by which the XP-style menu adapts its looks: to
// 256-colour and 16-colour screens, and to a high-contrast theme. Each call
// reads the screen anew (a device context of the screen each time: a menu
// that needs the answers for several parts reads them once,
// ReadDisplayColors).
#include "platform/Graphics.h"

// More than 8 bits per pixel: the dialog's plain colour needs no bitmap.
bool IsHighColorDisplay();
// 8 bits per pixel or more: the gradient line and the full-colour icons.
bool HasAtLeast256Colors();

// The answers from one reading of the screen.
struct TDisplayColors {
  bool HighColor = false;
  bool AtLeast256 = false;
  // A high-contrast theme is on: the menu draws with the system's colours
  // alone, without its own blue, its bitmaps or its fixed text colours.
  bool HighContrast = false;
};
TDisplayColors ReadDisplayColors();

// The system colours the menu draws with in high contrast, beside those of
// Graphics.h (the top bit and the system's COLOR_ index).
constexpr TColor clBtnText = 0x80000012u;
constexpr TColor clHotLight = 0x8000001Au;
