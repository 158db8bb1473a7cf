// The headless machine's code page is a fixed Windows-1252, so that what a
// test reads from an ANSI configuration does not depend on the host; its
// case mapping covers the letters of the Latin, Greek and Cyrillic scripts
// as Windows maps them.
#include "platform/UnicodeText.h"

namespace Platform {

std::string AnsiToUtf8(std::string_view ansi) {
  // Each byte of code page 1252 is one character; its table is the other
  // way round, so the bytes 0x80 to 0x9F are looked up once.
  static const std::vector<char16_t> high = [] {
    std::vector<char16_t> table(0x20, u'?');
    for (char32_t c = 0x100; c <= 0x2122; ++c) {
      const int byte = CodePage1252Byte(static_cast<char16_t>(c));
      if (byte >= 0x80 && byte < 0xA0) table[static_cast<size_t>(byte - 0x80)] = static_cast<char16_t>(c);
    }
    for (unsigned byte : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) table[byte - 0x80] = static_cast<char16_t>(byte);
    return table;
  }();
  std::string text;
  text.reserve(ansi.size());
  for (const char c : ansi) {
    const unsigned byte = static_cast<unsigned char>(c);
    AppendUtf8(text, byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : byte);
  }
  return text;
}

uint32_t LowerCaseLetter(uint32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  // Latin-1: À to Þ but ×.
  if (c >= 0xC0 && c <= 0xDE) return c == 0xD7 ? c : c + 0x20;
  if (c == 0x178) return 0xFF;
  // Latin Extended-A: pairs, capital first; from Ĺ to Ň and Ź to Ž the
  // pairs start one later. İ lowers to a plain i.
  if (c == 0x130) return 'i';
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
  if (c >= 0x100 && c <= 0x177 && c != 0x138 && c != 0x149) return c % 2 == 0 ? c + 1 : c;
  // Greek: Ά, Έ to Ί, Ό, Ύ and Ώ, then Α to Ω.
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  // Cyrillic: Ѐ to Џ, А to Я, then the pairs of the letters beyond.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) && c % 2 == 0)
    return c + 1;
  return c;
}

}  // namespace Platform
