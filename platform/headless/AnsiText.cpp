// The headless machine's code page is a fixed Windows-1252, so that what a
// test reads from a Unicode configuration does not depend on the host.
#include "platform/AnsiText.h"

namespace Platform {

std::string WideToAnsi(const char16_t* text, size_t length) {
  std::string ansi(length, '?');
  for (size_t i = 0; i < length; ++i) {
    const int byte = CodePage1252Byte(text[i]);
    if (byte >= 0) ansi[i] = static_cast<char>(byte);
  }
  return ansi;
}

}  // namespace Platform
