// The system's own conversion from its ANSI code page, and its own case
// mapping of wide characters.
#include <windows.h>

#include "platform/UnicodeText.h"
#include "platform/win32/WideText.h"

namespace Platform {

std::string AnsiToUtf8(std::string_view ansi) {
  const int bytes = static_cast<int>(ansi.size());
  const int count = bytes == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, nullptr, 0);
  if (count <= 0) return std::string();
  std::vector<wchar_t> wide(static_cast<size_t>(count));
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, wide.data(), count);
  return WideToUtf8(wide.data(), wide.size());
}

uint32_t LowerCaseLetter(uint32_t code) {
  // One character in the low word of the pointer is mapped in place of a
  // string; characters beyond the 16 bits have no case the system maps.
  if (code >= 0x10000) return code;
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(CharLowerW(reinterpret_cast<LPWSTR>(uintptr_t(code)))) &
                               0xFFFFu);
}

}  // namespace Platform
