#include "platform/win32/ExceptionErrorText.h"

#include "platform/win32/NoLibraryErrorText.h"

std::string SystemErrorText(uint32_t code) {
  char buffer[512];
  std::string text(buffer, SystemErrorMessage(code, buffer, sizeof buffer));
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}
