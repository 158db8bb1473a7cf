#pragma once
// Conversions between UTF-8, in which the platform layer hands over paths
// that the ANSI code page may not spell, and the UTF-16 of the system's
// wide-character calls. A plain vector, not std::wstring: the wide string
// class would add some 45 KB of library code to the shipped program.
#include <string>
#include <vector>

// NUL-terminated, ready for the wide-character calls (.data()).
std::vector<wchar_t> Utf8ToWide(const std::string& text);
std::string WideToUtf8(const wchar_t* text, size_t length);
