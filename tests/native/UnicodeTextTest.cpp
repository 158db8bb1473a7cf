// The headless machine's texts: its code page 1252, its case mapping and
// its measuring of text in characters, against which the menus' layouts
// are checked.
#include <gtest/gtest.h>

#include <string>

#include "engine/IniFiles.h"
#include "platform/Graphics.h"
#include "platform/UnicodeText.h"
#include "platform/headless/Headless.h"
#include "tests/shared/LetterCases.h"

namespace {

std::string Utf8Of(uint32_t code) {
  std::string text;
  Platform::AppendUtf8(text, code);
  return text;
}

TEST(UnicodeTextTest, LettersLowerAsWindowsLowersThem) {
  for (const LetterCases::Pair& pair : LetterCases::Pairs) {
    SCOPED_TRACE(pair.What);
    EXPECT_EQ(Platform::LowerCaseLetter(pair.Letter), pair.Lower);
    EXPECT_EQ(Platform::FoldedText("x" + Utf8Of(pair.Letter) + "Y"), "x" + Utf8Of(pair.Lower) + "y");
    EXPECT_TRUE(AnsiSameText(Utf8Of(pair.Letter), Utf8Of(pair.Lower)));
  }
}

TEST(UnicodeTextTest, NamesCompareByCharacterNotByByte) {
  const struct {
    const char* What;
    std::string A, B;
    bool Same;
  } rows[] = {
      {"Cyrillic in other case", "\xD0\x9C\xD0\x95\xD0\x9D\xD0\xAE", "\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E", true},
      {"a Cyrillic letter is not the Latin one it looks like", "\xD0\x90", "A", false},
      {"one letter more",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "\xC5\x82\xC3\xB3"
       "d\xC5\xBA"
       "a",
       false},
      {"an ill-formed byte equals only itself", "a\xFF", "a\xFF", true},
      {"an ill-formed byte is no letter it could start", "\xC3", "\xC3\xA4", false},
      {"the empty name", "", "", true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(AnsiSameText(row.A, row.B), row.Same) << row.What;
    EXPECT_EQ(AnsiSameText(row.B, row.A), row.Same) << row.What;
  }
}

TEST(UnicodeTextTest, EveryByteOfCodePage1252IsOneCharacter) {
  for (unsigned byte = 1; byte < 256; ++byte) {
    const std::string utf8 = Platform::AnsiToUtf8(std::string(1, static_cast<char>(byte)));
    uint32_t code = 0;
    ASSERT_EQ(Platform::Utf8Sequence(utf8, 0, code), utf8.size()) << byte;
    EXPECT_EQ(Platform::CodePage1252Byte(static_cast<char16_t>(code)), static_cast<int>(byte)) << byte;
  }
}

TEST(UnicodeTextTest, TextIsMeasuredInCharacters) {
  Headless::Reset();
  const TFont font = {"Tahoma", -12, 0, 0, 0};
  const struct {
    const char* What;
    std::string Text, SameAs;
    unsigned Format;
    int MaxWidth;
  } rows[] = {
      {"Polish letters",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "Lodz", 0, 0},
      {"Japanese", "\xE3\x82\xBB\xE3\x83\x83\xE3\x83\x88", "abc", 0, 0},
      {"a character beyond U+FFFF", "\xF0\x9F\x98\x80!", "x!", 0, 0},
      {"an accelerator's '&' before a letter of two bytes",
       "&\xC3\x9C"
       "ber",
       "Uber", 0, 0},
      {"words wrap by their characters", "\xD0\x96\xD0\x96\xD0\x96 \xD0\x96\xD0\x96 \xD0\x96", "aaa bb a",
       TextFormat::WordBreak, 36},
  };
  for (const auto& row : rows) {
    const TSize measured = Platform::TextExtent(font, row.Text, row.Format, row.MaxWidth);
    const TSize expected = Platform::TextExtent(font, row.SameAs, row.Format, row.MaxWidth);
    EXPECT_EQ(measured.Width, expected.Width) << row.What;
    EXPECT_EQ(measured.Height, expected.Height) << row.What;
  }
}

}  // namespace
