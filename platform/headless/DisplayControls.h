#pragma once
// Test controls of the headless screen: its colour depth, and whether
// reading it fails. Not undone by Headless::Reset; a test that changes them
// restores them with a THeadlessDisplay.

namespace Headless {

// The depth a fresh machine reports: a true-colour screen.
constexpr int DefaultDisplayBitsPerPixel = 32;

// Bits per pixel times planes that Platform::DisplayBitsPerPixel reports.
void SetDisplayBitsPerPixel(int bitsPerPixel);
// While set, Platform::DisplayBitsPerPixel raises EOSError, as when the
// screen's device context cannot be had.
void SetDisplayReadFails(bool fails);
// Back to a readable screen of DefaultDisplayBitsPerPixel.
void ResetDisplay();

// Sets a depth for a scope and puts the default back afterwards, so a
// failing test cannot leave a 4-bit screen to the tests after it.
class THeadlessDisplay {
 public:
  explicit THeadlessDisplay(int bitsPerPixel) {
    ResetDisplay();
    SetDisplayBitsPerPixel(bitsPerPixel);
  }
  ~THeadlessDisplay() { ResetDisplay(); }
  THeadlessDisplay(const THeadlessDisplay&) = delete;
  THeadlessDisplay& operator=(const THeadlessDisplay&) = delete;
};

}  // namespace Headless
