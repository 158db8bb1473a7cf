// The UTF-8 check the reader makes on every file it loads. Kept alone in
// its file: an object's unwind information refers to all its functions, so
// the linker keeps whatever shares a file with what the program uses.
#include "platform/AnsiText.h"

namespace Platform {

size_t Utf8Sequence(std::string_view text, size_t at, uint32_t& code) {
  const unsigned lead = static_cast<unsigned char>(text[at]);
  size_t more = 0;
  uint32_t least = 0;
  code = lead;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, code = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, code = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, code = lead & 0x07u, least = 0x10000;
  } else if (lead >= 0x80) {
    return 0;  // a continuation byte, or a lead no valid text holds
  }
  if (text.size() - at <= more) return 0;
  for (size_t k = 1; k <= more; ++k) {
    const unsigned next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = code << 6 | (next & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return more + 1;
}

}  // namespace Platform
