/*
 * Builds a numbered key by putting the number in place of the first "%d", which the pattern must
 * hold.
 */
#include "engine/ScriptKeys.h"

#include "platform/Text.h"

const char FlagOnText[] = "True";

std::string NumberedKey(const char* pattern, int number) {
  const char* mark = std::strstr(pattern, NumberMark);
  return Concat({std::string_view(pattern, static_cast<size_t>(mark - pattern)), IntToStr(number),
                 mark + sizeof(NumberMark) - 1});
}
