#pragma once
// Text in the system's ANSI code page, in which the program keeps every
// text, name and path, made from a configuration file that an editor saved
// in Unicode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Converts text in UTF-8, or in UTF-16 little-endian when utf16, without
// its byte-order mark, to the system's ANSI code page. A byte of UTF-8 that
// is no part of a valid sequence becomes U+FFFD, an odd last byte of UTF-16
// is dropped, and a character the code page cannot hold becomes what the
// system's own conversion makes of it (Windows: a similar character or
// "?"; the headless machine, whose code page is a fixed Windows-1252: "?").
std::string UnicodeToAnsi(std::string_view text, bool utf16);

// The same text as UTF-16 code units, by the same rules; portable.
std::vector<char16_t> UnicodeToUtf16(std::string_view text, bool utf16);

// The length of the valid UTF-8 sequence at text[at], with its code point,
// or 0 for an ill-formed one: a stray continuation byte, an overlong form,
// a surrogate, a value above U+10FFFF, a sequence cut short.
// Inline: the reader is its one user in the menu program, and a file of
// its own would cost the program that file's unwind information.
inline size_t Utf8Sequence(std::string_view text, size_t at, uint32_t& code) {
  const unsigned lead = static_cast<unsigned char>(text[at]);
  size_t more = 0;
  uint32_t least = 0;
  code = lead;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, code = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, code = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, code = lead & 0x07u, least = 0x10000;
  } else if (lead >= 0x80) {
    return 0;  // a continuation byte, or a lead no valid text holds
  }
  if (text.size() - at <= more) return 0;
  for (size_t k = 1; k <= more; ++k) {
    const unsigned next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = code << 6 | (next & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return more + 1;
}

// The byte that stands for a UTF-16 code unit in code page 1252, or -1 when
// that code page has none. The code page of the headless machine, and of
// Windows in every language of the string pool.
int CodePage1252Byte(char16_t c);

}  // namespace Platform
