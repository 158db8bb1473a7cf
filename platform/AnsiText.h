#pragma once
// Text in the system's ANSI code page, in which the program keeps every
// text, name and path, made from the UTF-16 of a configuration file that an
// editor saved in Unicode.
#include <cstddef>
#include <string>

namespace Platform {

// Converts UTF-16 code units to the system's ANSI code page. A character the
// code page cannot hold becomes what the system's own conversion makes of
// it (Windows: a similar character or "?"; the headless machine, whose code
// page is a fixed Windows-1252: "?").
std::string WideToAnsi(const char16_t* text, size_t length);

// The byte that stands for a UTF-16 code unit in code page 1252, or -1 when
// that code page has none. The code page of the headless machine, and of
// Windows in every language of the string pool.
int CodePage1252Byte(char16_t c);

}  // namespace Platform
