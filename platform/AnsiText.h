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
size_t Utf8Sequence(std::string_view text, size_t at, uint32_t& code);

// The byte that stands for a UTF-16 code unit in code page 1252, or -1 when
// that code page has none. The code page of the headless machine, and of
// Windows in every language of the string pool.
int CodePage1252Byte(char16_t c);

}  // namespace Platform
