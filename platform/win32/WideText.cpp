/*
 * Converts between UTF-8 and UTF-16 in two passes: the first call measures, the second fills a
 * buffer of that size.
 */
#include "platform/win32/WideText.h"

#include <windows.h>

std::vector<wchar_t> Utf8ToWide(const std::string& text) {
  const int n =
      text.empty() ? 0 : MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // One element more than the text needs, so the result is always terminated; empty or failed
  // input gives the terminator alone.
  std::vector<wchar_t> wide(static_cast<size_t>(n) + 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string WideToUtf8(const wchar_t* text, size_t length) {
  if (length == 0) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), &narrow[0], n, nullptr, nullptr);
  return narrow;
}
