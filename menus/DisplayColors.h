#pragma once
// The colour-depth tests by which the XP-style menu adapts its looks to
// 256-colour and 16-colour screens. Each call reads the screen anew (a
// device context of the screen each time: a menu that needs both answers
// for several parts reads them once, ReadDisplayColors).

// More than 8 bits per pixel: the dialog's plain colour needs no bitmap.
bool IsHighColorDisplay();
// 8 bits per pixel or more: the gradient line and the full-colour icons.
bool HasAtLeast256Colors();

// Both answers from one reading of the screen.
struct TDisplayColors {
  bool HighColor = false;
  bool AtLeast256 = false;
};
TDisplayColors ReadDisplayColors();
