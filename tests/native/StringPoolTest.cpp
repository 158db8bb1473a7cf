// The string pool: which language section the user gets, and how a string
// name finds its text in "Strings_All" followed by that section.
#include <gtest/gtest.h>

#include <string>

#include "engine/IniFiles.h"
#include "engine/StringPool.h"
#include "platform/headless/Headless.h"

namespace {

// The pool is a singleton, so it is freed both before and after each test. Lines left by one test
// would otherwise be found by the next.
class StringPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Headless::Reset();
    TStringPool::FreeInstance();
  }
  void TearDown() override { TStringPool::FreeInstance(); }

  // The language is set and the old pool freed before loading, so each table row starts from an
  // empty pool without a reset of the whole machine. The text is returned by value and stays valid
  // after the local ini and the pool are gone.
  static std::string Load(uint16_t langId, const std::string& text, const std::string& name) {
    Headless::SetUserDefaultLangID(langId);
    TStringPool::FreeInstance();
    TMemIniFile ini(text);
    TStringPool::Instance()->LoadFromIni(ini);
    return TStringPool::Instance()->GetString(name);
  }
};

// One distinct text per language section, and one for a language the
// pool does not know.
const char* const EveryLanguage =
    "[Strings_English]\nWhich=English\n"
    "[Strings_French]\nWhich=French\n"
    "[Strings_German]\nWhich=German\n"
    "[Strings_Spanish]\nWhich=Spanish\n"
    "[Strings_Italian]\nWhich=Italian\n"
    "[Strings_Portuguese]\nWhich=Portuguese\n"
    "[Strings_Dutch]\nWhich=Dutch\n";

// The section follows from the low 10 bits of the id. 0x0C0C and 0xFC0C both give 0x0C, French,
// and 0x0416 and 0x0816 both give 0x16, Portuguese. The Dutch row gets English although the text
// holds a Strings_Dutch section, so the fallback depends on the language id and not on which
// sections exist.
TEST_F(StringPoolTest, TheUsersPrimaryLanguageChoosesTheSection) {
  const struct {
    uint16_t LangId;
    const char* What;
    const char* Expected;
  } rows[] = {
      {0x0409, "English (United States)", "English"},
      {0x0809, "English (United Kingdom)", "English"},
      {0x040C, "French (France)", "French"},
      {0x0C0C, "French (Canada)", "French"},
      {0x0407, "German (Germany)", "German"},
      {0x0C0A, "Spanish (modern sort)", "Spanish"},
      {0x0410, "Italian", "Italian"},
      {0x0416, "Portuguese (Brazil)", "Portuguese"},
      {0x0816, "Portuguese (Portugal)", "Portuguese"},
      {0x0413, "Dutch falls back to English", "English"},
      {0x0411, "Japanese falls back to English", "English"},
      {0x0000, "the neutral language falls back to English", "English"},
      {0xFC0C, "only the low 10 bits are the primary language", "French"},
      {0x0016 | 0x0400, "Portuguese with the default sublanguage", "Portuguese"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.Expected, Load(row.LangId, EveryLanguage, "Which")) << row.What;
}

// 0xFFFF gives 0x3FF, which pins the width of the mask. 0x0400 gives 0, because bit 10 is already
// the lowest bit of the sublanguage.
TEST_F(StringPoolTest, GetUserLanguageIsTheLow10BitsOfTheLanguageId) {
  const struct {
    uint16_t LangId;
    uint16_t Expected;
  } rows[] = {{0x0C0C, 0x0C}, {0x0416, 0x16}, {0x0409, 0x09}, {0xFFFF, 0x3FF}, {0x0400, 0x00}};
  for (const auto& row : rows) {
    Headless::SetUserDefaultLangID(row.LangId);
    EXPECT_EQ(row.Expected, TStringPool::GetUserLanguage()) << std::hex << "LangId 0x" << row.LangId;
  }
}

// The pool is one list searched from the top, ignoring letter case, and the lines of Strings_All
// stand first wherever the file puts them. With Hello=Hallo under Strings_German and a later
// Hello=All under Strings_All, the list reads Hello=All, Hello=Hallo, and the answer is All. A
// name that is not found gives an empty text and no error.
TEST_F(StringPoolTest, AStringNameFindsTheFirstTextOfThatNameInThePool) {
  const uint16_t German = 0x0407, French = 0x040C;
  const struct {
    const char* What;
    uint16_t LangId;
    std::string Text;
    std::string Name;
    std::string Expected;
  } rows[] = {
      {"a text of the user's language", German, "[Strings_German]\nHello=Hallo\n", "Hello", "Hallo"},
      {"a text for all languages", German, "[Strings_All]\nHello=Hi\n", "Hello", "Hi"},
      {"Strings_All hides the language section", German, "[Strings_All]\nHello=All\n[Strings_German]\nHello=Hallo\n",
       "Hello", "All"},
      {"Strings_All hides it even when written after it", German,
       "[Strings_German]\nHello=Hallo\n[Strings_All]\nHello=All\n", "Hello", "All"},
      {"the first of two lines in one section", German, "[Strings_German]\nX=first\nX=second\n", "X", "first"},
      {"no English fallback for a name the language lacks", French,
       "[Strings_English]\nOnly=English\n[Strings_French]\nOther=Fr\n", "Only", ""},
      {"a name in another letter case", German, "[Strings_German]\nInstallCaption=Installieren\n", "INSTALLCAPTION",
       "Installieren"},
      {"a section header in another letter case", German, "[strings_german]\nA=a\n[STRINGS_ALL]\nB=b\n", "A", "a"},
      {"blanks at the ends of a text are gone", German, "[Strings_All]\nT =   spaced  text \t\n", "T", "spaced  text"},
      {"the text comes back without interpretation", German, "[Strings_All]\nQ=\"Install %s\" & more\\n\n", "Q",
       "\"Install %s\" & more\\n"},
      {"the empty name finds the first line beginning with '='", German, "[Strings_All]\nA=1\n=first\n=second\n", "",
       "first"},
      {"the empty name without such a line", German, "[Strings_All]\nA=1\n", "", ""},
      {"a literal text where a name is expected", German, "[Strings_All]\nHello=Hi\n", "Hello, world", ""},
      {"a bare line is no string", German, "[Strings_All]\nHello\n", "Hello", ""},
      {"no string sections at all", German, "[PelmoraMain]\nFirstAction=Exit\n", "Hello", ""},
      {"only the last of two language sections", German, "[Strings_German]\nA=old\n[Strings_German]\nB=new\n", "A", ""},
      {"another language's section is not read", German, "[Strings_French]\nHello=Bonjour\n", "Hello", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(row.Expected, Load(row.LangId, row.Text, row.Name)) << row.What;
}

TEST_F(StringPoolTest, StringsHoldsAllThenTheLanguageSectionAndLoadingReplacesIt) {
  Headless::SetUserDefaultLangID(0x0410);
  TStringPool* pool = TStringPool::Instance();
  // Put straight into the list, so that loading has something old to remove.
  pool->Strings.Add("Stale=1");
  // The Italian section comes first in the text but must land second in the pool, and the English
  // one must stay out. The line "bare" has no '=' and is kept in the list all the same, though a
  // lookup by name cannot find it.
  TMemIniFile ini("[Strings_Italian]\nI=1\nbare\n[Strings_All]\nA=1\nB=2\n[Strings_English]\nE=1\n");
  pool->LoadFromIni(ini);
  const std::vector<std::string> expected = {"A=1", "B=2", "I=1", "bare"};
  // ASSERT, not EXPECT: with a longer pool the loop below would read past the end of expected.
  ASSERT_EQ(static_cast<int>(expected.size()), pool->Strings.Count());
  for (int i = 0; i < pool->Strings.Count(); ++i) EXPECT_EQ(expected[i], pool->Strings.Strings(i)) << "line " << i;
  EXPECT_EQ("", pool->GetString("Stale"));
}

TEST_F(StringPoolTest, InstanceIsOnePoolUntilItIsFreed) {
  TStringPool* first = TStringPool::Instance();
  EXPECT_EQ(first, TStringPool::Instance());
  EXPECT_EQ(0, first->Strings.Count());
  first->Strings.Add("A=1");
  TStringPool::FreeInstance();
  // From here on the pointer first is dangling and must not be used.
  TStringPool::FreeInstance();  // freeing twice is harmless
  // The count is checked rather than the address, since a new pool may be allocated where the old
  // one was.
  EXPECT_EQ(0, TStringPool::Instance()->Strings.Count());
}

TEST_F(StringPoolTest, ALargePoolFindsEveryText) {
  // A medium with many texts: every lookup must still find the first line
  // of its name, "Strings_All" before the language.
  std::string text = "[Strings_All]\n";
  // Even numbers only: 2500 lines here and 5000 in the Spanish section. The names there begin with
  // a small s, so every odd number is found only by ignoring letter case.
  for (int i = 0; i < 5000; i += 2) text += "S" + std::to_string(i) + "=all" + std::to_string(i) + "\n";
  text += "[Strings_Spanish]\n";
  for (int i = 0; i < 5000; ++i) text += "s" + std::to_string(i) + "=es" + std::to_string(i) + "\n";
  Headless::SetUserDefaultLangID(0x0C0A);
  TMemIniFile ini(text);
  TStringPool::Instance()->LoadFromIni(ini);
  for (int i = 0; i < 5000; ++i) {
    // S8 stands in both sections and gives all8, the earlier line. S7 exists only as s7 and gives
    // es7.
    const std::string expected = (i % 2 ? "es" : "all") + std::to_string(i);
    // ASSERT stops at the first wrong text instead of reporting up to 5000 of them.
    ASSERT_EQ(expected, TStringPool::Instance()->GetString("S" + std::to_string(i))) << "string " << i;
  }
}

}  // namespace
