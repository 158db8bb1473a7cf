// The system's own conversions: from UTF-8 (ill-formed bytes become
// U+FFFD), then to the ANSI code page with its default character and its
// best fits for what the code page lacks.
#include "platform/AnsiText.h"

#include <windows.h>

namespace Platform {

std::string UnicodeToAnsi(std::string_view text, bool utf16) {
  // The UTF-16 text is kept in a byte string: the program has that class
  // already, and a vector of wide characters would add its own code.
  const int bytes = static_cast<int>(text.size());
  std::string wide;
  if (utf16)
    wide.assign(text.data(), text.size() & ~size_t(1));
  else
    wide.resize(2 * static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0)));
  const int count = static_cast<int>(wide.size() / 2);
  std::string ansi;
  if (count == 0) return ansi;
  LPWSTR units = reinterpret_cast<LPWSTR>(&wide[0]);
  if (!utf16) MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, units, count);
  ansi.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, units, count, nullptr, 0, nullptr, nullptr)));
  if (!ansi.empty())
    WideCharToMultiByte(CP_ACP, 0, units, count, &ansi[0], static_cast<int>(ansi.size()), nullptr, nullptr);
  return ansi;
}

}  // namespace Platform
