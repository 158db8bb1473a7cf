// The system's own conversions: from UTF-8 (ill-formed bytes become
// U+FFFD), then to the ANSI code page with its default character and its
// best fits for what the code page lacks.
#include "platform/AnsiText.h"

#include <windows.h>

#include <cstring>

namespace Platform {

std::string UnicodeToAnsi(std::string_view text, bool utf16) {
  const int bytes = static_cast<int>(text.size());
  const int count = utf16 ? bytes / 2 : MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
  std::string ansi;
  if (count <= 0) return ansi;
  std::vector<wchar_t> wide(static_cast<size_t>(count) + 1, L'\0');
  if (utf16)
    std::memcpy(wide.data(), text.data(), static_cast<size_t>(count) * sizeof(wchar_t));
  else
    MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, wide.data(), count);
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), count, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return ansi;
  ansi.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_ACP, 0, wide.data(), count, &ansi[0], n, nullptr, nullptr);
  return ansi;
}

}  // namespace Platform
