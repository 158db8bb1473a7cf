#include "launcher/PathBuffer.h"

void TPathBuffer::Clear() {
  Size = 0;
  Chars[0] = '\0';
}

bool TPathBuffer::Assign(const char* text) {
  uint32_t saved = Size;
  Size = 0;
  if (Append(text)) return true;
  Size = saved;
  return false;
}

bool TPathBuffer::Append(const char* text) {
  uint32_t length = 0;
  while (text[length] != '\0') {
    if (Size + length + 1 >= Capacity) return false;
    ++length;
  }
  for (uint32_t i = 0; i < length; ++i) Chars[Size + i] = text[i];
  Size += length;
  Chars[Size] = '\0';
  return true;
}

bool TPathBuffer::AppendChar(char c) {
  char text[2] = {c, '\0'};
  return Append(text);
}
