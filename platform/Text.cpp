/*
 * Joins pieces into one pre-sized string, and writes numbers backwards from a buffer's end.
 */
#include "platform/Text.h"

std::string Concat(std::initializer_list<std::string_view> pieces) {
  size_t length = 0;
  for (std::string_view piece : pieces) length += piece.size();
  std::string text;
  text.reserve(length);
  for (std::string_view piece : pieces) text.append(piece.data(), piece.size());
  return text;
}

std::string IntToStr(long long value) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  // Negated as unsigned because the lowest long long has no positive counterpart.
  unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
  // Testing after the digit makes 0 yield "0".
  do *--p = static_cast<char>('0' + magnitude % 10);
  while (magnitude /= 10);
  if (value < 0) *--p = '-';
  return std::string(p, end);
}
