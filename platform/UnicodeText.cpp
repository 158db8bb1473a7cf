// Decoding to UTF-16 and the fixed code page 1252, for the headless machine
// and the medium checker; the Windows build of the menu program uses the
// system's own conversions and links none of this.
#include "platform/AnsiText.h"

namespace Platform {

std::vector<char16_t> UnicodeToUtf16(std::string_view text, bool utf16) {
  std::vector<char16_t> units;
  if (utf16) {
    units.resize(text.size() / 2);
    for (size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<char16_t>(static_cast<unsigned char>(text[2 * i]) |
                                       static_cast<unsigned char>(text[2 * i + 1]) << 8);
    return units;
  }
  units.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0xFFFD;
    const size_t length = Utf8Sequence(text, i, code);
    if (length == 0) code = 0xFFFD;
    i += length == 0 ? 1 : length;
    if (code >= 0x10000) {
      code -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      code = 0xDC00 + (code & 0x3FFu);
    }
    units.push_back(static_cast<char16_t>(code));
  }
  return units;
}

int CodePage1252Byte(char16_t c) {
  // Latin-1 but for 0x80 to 0x9F, where code page 1252 holds punctuation
  // and a few letters; its five unassigned bytes there stand for the
  // control characters of the same value.
  static const char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (High[i] == c) return 0x80 + i;
  return -1;
}

}  // namespace Platform
