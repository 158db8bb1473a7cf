#include "platform/win32/ExceptionErrorText.h"

#include <windows.h>

#include "platform/win32/WideText.h"

std::string SystemErrorText(uint32_t code) {
  // The system's text in UTF-8, as every text of the program: the ANSI
  // form would hold the code page's bytes.
  wchar_t buffer[512];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                sizeof buffer / sizeof buffer[0], nullptr);
  while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r' || buffer[length - 1] == L' ' ||
                        buffer[length - 1] == L'.'))
    --length;
  if (length == 0) {
    char text[32];
    wsprintfA(text, "System error %lu", static_cast<unsigned long>(code));
    return text;
  }
  return WideToUtf8(buffer, length);
}
