// The system's own conversion to the ANSI code page, with its default
// character and its best fits for what the code page lacks.
#include "platform/AnsiText.h"

#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the wide calls take UTF-16");

namespace Platform {

std::string WideToAnsi(const char16_t* text, size_t length) {
  if (length == 0) return std::string();
  const wchar_t* wide = reinterpret_cast<const wchar_t*>(text);
  const int count = static_cast<int>(length);
  const int n = WideCharToMultiByte(CP_ACP, 0, wide, count, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide, count, &ansi[0], n, nullptr, nullptr);
  return ansi;
}

}  // namespace Platform
