// UTF-8 and UTF-16, the letter case of names, and the fixed code page 1252
// of the headless machine and the medium checker. Portable: the system's
// own conversions are in the implementations' AnsiText.cpp.
#include "platform/UnicodeText.h"

namespace Platform {

// Converts text between UTF-8 and UTF-16, folds letter case and maps UTF-16 units to code page
// 1252, keeping no state between calls. UTF-8 is decoded through Utf8Sequence, whose 0 for an
// ill-formed byte makes the loops step a single byte, so they still advance. Encoding goes through
// AppendUtf8, which does not check its code point, so Utf16ToUtf8 replaces lone surrogates first.
void AppendUtf8(std::string& text, uint32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
    return;
  }
  char bytes[4];
  size_t n = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  static const unsigned char Lead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  // Filled from the last byte back, six bits each, so that what is left of code fits the lead
  // byte: 0x20AC gives 0xAC, 0x82, then 2, which makes the lead 0xE2.
  for (size_t k = n - 1; k > 0; --k, code >>= 6) bytes[k] = static_cast<char>(0x80 | (code & 0x3Fu));
  bytes[0] = static_cast<char>(Lead[n] | code);
  text.append(bytes, n);
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  const size_t count = bytes.size() / 2;
  auto unit = [&](size_t i) -> uint32_t {
    const unsigned first = static_cast<unsigned char>(bytes[2 * i]);
    const unsigned second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? first << 8 | second : second << 8 | first;
  };
  std::string text;
  text.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t code = unit(i);
    if (code >= 0xD800 && code <= 0xDFFF) {
      // At the end of the text, 0 serves as a partner that cannot match.
      const uint32_t low = i + 1 < count ? unit(i + 1) : 0;
      if (code < 0xDC00 && low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        // The next unit is not consumed, so an ordinary letter after a lone surrogate survives.
        code = 0xFFFD;
      }
    }
    AppendUtf8(text, code);
  }
  return text;
}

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
    // Utf8Sequence writes to code even when it fails, so the replacement must be set again.
    if (length == 0) code = 0xFFFD;
    i += length == 0 ? 1 : length;
    if (code >= 0x10000) {
      code -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      // The low half is left for the push below.
      code = 0xDC00 + (code & 0x3FFu);
    }
    units.push_back(static_cast<char16_t>(code));
  }
  return units;
}

std::string FoldedText(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
      ++i;
      continue;
    }
    uint32_t code;
    const size_t length = Utf8Sequence(text, i, code);
    if (length == 0) {
      // Kept raw, so names that differ only in ill-formed bytes stay different.
      folded += c;
      ++i;
      continue;
    }
    AppendUtf8(folded, LowerCaseLetter(code));
    i += length;
  }
  return folded;
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    uint32_t code;
    const size_t length = Utf8Sequence(text, i, code);
    i += length == 0 ? 1 : length;
  }
  return count;
}

int CodePage1252Byte(char16_t c) {
  // Latin-1 but for 0x80 to 0x9F, where code page 1252 holds punctuation
  // and a few letters; its five unassigned bytes there stand for the
  // control characters of the same value.
  static const char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // 0x80 to 0x9F must go through the table: 0x81 is found there, 0x80 is not and gives -1.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (High[i] == c) return 0x80 + i;
  return -1;
}

}  // namespace Platform
