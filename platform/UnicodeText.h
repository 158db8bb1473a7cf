#pragma once
// The program keeps every text, name and path in UTF-8, whatever the
// configuration file was saved in; the Windows layer hands them to the
// system's wide-character calls. Conversions to UTF-8, and the letter case
// of its characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Text in the system's ANSI code page as UTF-8 (Windows: its own code
// page; the headless machine's is a fixed Windows-1252). A byte the code
// page does not assign becomes what the system makes of it.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-16 bytes, little-endian or big-endian, without their byte-order mark,
// as UTF-8. An odd last byte is dropped; a surrogate without its partner
// becomes U+FFFD. Portable.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// Text in UTF-8, or in UTF-16 little-endian when utf16, as UTF-16 code
// units; a byte of UTF-8 that is no part of a valid sequence becomes
// U+FFFD. Portable.
std::vector<char16_t> UnicodeToUtf16(std::string_view text, bool utf16);

// Appends a code point in UTF-8.
void AppendUtf8(std::string& text, uint32_t code);

// The lower-case form of a character, by the system's case mapping
// (Windows: its wide-character mapping; the headless machine: the Latin,
// Greek and Cyrillic letters). Characters without one stay as they are.
uint32_t LowerCaseLetter(uint32_t code);

// The text with every letter in lower case: ASCII at once, the rest by
// LowerCaseLetter; an ill-formed byte stays as it is. Names compare equal
// without regard to case when their folded forms are equal.
std::string FoldedText(std::string_view text);

// The length of the valid UTF-8 sequence at text[at], with its code point,
// or 0 for an ill-formed one: a stray continuation byte, an overlong form,
// a surrogate, a value above U+10FFFF, a sequence cut short.
// Inline: it runs for every character of every name compared, and a file
// of its own would cost the program that file's unwind information.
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

// The number of characters of UTF-8 text (an ill-formed byte counts as
// one), as the system draws them.
size_t Utf8Length(std::string_view text);

// The byte that stands for a UTF-16 code unit in code page 1252, or -1 when
// that code page has none: the code page of the headless machine, and of a
// Western Windows.
int CodePage1252Byte(char16_t c);

}  // namespace Platform
