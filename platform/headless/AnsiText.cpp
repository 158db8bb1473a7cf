// The headless machine's code page is a fixed Windows-1252, so that what a
// test reads from a Unicode configuration does not depend on the host.
#include "platform/AnsiText.h"

namespace Platform {

std::string UnicodeToAnsi(std::string_view text, bool utf16) {
  const std::vector<char16_t> units = UnicodeToUtf16(text, utf16);
  std::string ansi(units.size(), '?');
  for (size_t i = 0; i < units.size(); ++i) {
    const int byte = CodePage1252Byte(units[i]);
    if (byte >= 0) ansi[i] = static_cast<char>(byte);
  }
  return ansi;
}

}  // namespace Platform
