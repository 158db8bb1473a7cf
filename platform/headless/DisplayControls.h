#pragma once
// Test controls of the headless screen: its colour depth, whether reading
// it fails, and the high-contrast setting. Not undone by Headless::Reset; a
// test that changes them restores them with a THeadlessDisplay.

namespace Headless {

// The depth a fresh machine reports: a true-colour screen.
constexpr int DefaultDisplayBitsPerPixel = 32;

// Bits per pixel times planes that Platform::DisplayBitsPerPixel reports.
void SetDisplayBitsPerPixel(int bitsPerPixel);
// While set, Platform::DisplayBitsPerPixel raises EOSError, as when the
// screen's device context cannot be had.
void SetDisplayReadFails(bool fails);
// What Platform::HighContrastOn reports; off on a fresh machine.
void SetHighContrast(bool on);
// Back to a readable screen of DefaultDisplayBitsPerPixel, normal contrast.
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
