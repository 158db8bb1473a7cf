#pragma once
// The screen's colour depth.

namespace Platform {

// Bits per pixel times colour planes of a device context for the whole
// screen, read anew at every call. Raises EOSError when the screen's device
// context cannot be had.
int DisplayBitsPerPixel();

}  // namespace Platform
