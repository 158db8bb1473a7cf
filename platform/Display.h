#pragma once
// What the screen and the user's display settings ask of the program's
// looks: the colour depth, and whether a high-contrast theme is on.

namespace Platform {

// Bits per pixel times colour planes of a device context for the whole
// screen, read anew at every call. Raises EOSError when the screen's device
// context cannot be had.
int DisplayBitsPerPixel();

// Whether the user has turned a high-contrast theme on, read anew at every
// call (the user may turn it on while the program runs). A setting that
// cannot be read counts as off.
bool HighContrastOn();

}  // namespace Platform
