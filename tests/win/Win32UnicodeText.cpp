// The system's conversions and case mapping in process, against the
// headless machine's: both read an ANSI script alike on a Western Windows,
// and both fold the letters of a medium's languages alike.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/UnicodeText.h"
#include "tests/shared/LetterCases.h"

namespace {

TEST(Win32UnicodeText, TheSystemLowersLettersAsTheHeadlessMachineDoes) {
  for (const LetterCases::Pair& pair : LetterCases::Pairs)
    EXPECT_EQ(Platform::LowerCaseLetter(pair.Letter), pair.Lower) << pair.What;
}

TEST(Win32UnicodeText, TheWesternCodePageGivesEachByteTheCharacterOfCodePage1252) {
  ASSERT_EQ(GetACP(), 1252u) << "the test assumes the Western code page";
  for (unsigned byte = 1; byte < 256; ++byte) {
    const std::string utf8 = Platform::AnsiToUtf8(std::string(1, static_cast<char>(byte)));
    uint32_t code = 0;
    ASSERT_EQ(Platform::Utf8Sequence(utf8, 0, code), utf8.size()) << byte;
    EXPECT_EQ(Platform::CodePage1252Byte(static_cast<char16_t>(code)), static_cast<int>(byte)) << byte;
  }
  EXPECT_EQ(Platform::AnsiToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3)) << "a NUL is kept for the reader";
}

}  // namespace
