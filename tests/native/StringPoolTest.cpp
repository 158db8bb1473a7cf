// The string pool: which language section the user gets, and how a string
// name finds its text in "Strings_All", then that section, then the
// fallback language's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/IniFiles.h"
#include "engine/PelmoraMain.h"
#include "engine/StringPool.h"
#include "platform/headless/Headless.h"

namespace {

// Most tests here set the language of the headless user, load ini text into the one shared pool
// and compare the text that a name then finds. The language must be set before the load, because
// loading is what picks the sections and copies their lines into Strings; GetString afterwards
// searches only those lines. The pool is a singleton, so the fixture frees it around each test and
// Load frees it again for each table row. Two tests look at Strings itself to check the order of
// the sections, and one goes through TPelmora to check where the fallback language comes from.
class StringPoolTest : public ::testing::Test {
 protected:
  // The pool outlives a test unless it is freed, so lines left by an earlier test could otherwise
  // answer a lookup in this one.
  void SetUp() override {
    Headless::Reset();
    TStringPool::FreeInstance();
  }
  void TearDown() override { TStringPool::FreeInstance(); }

  // Runs one complete round: set the language, drop the old pool, load, look up. An empty fallback
  // means none. For example, Load(0x0413, FirstSixLanguages, "Which") finds no Dutch section,
  // reads the English one and returns "English".
  static std::string Load(uint16_t langId, const std::string& text, const std::string& name,
                          const std::string& fallback = std::string()) {
    Headless::SetUserDefaultLangID(langId);
    TStringPool::FreeInstance();
    TMemIniFile ini(text);
    TStringPool::Instance()->LoadFromIni(ini, fallback);
    return TStringPool::Instance()->GetString(name);
  }
};

// One distinct text per section of the first six languages, and one of a
// language the table does not know.
const char* const FirstSixLanguages =
    "[Strings_English]\nWhich=English\n"
    "[Strings_French]\nWhich=French\n"
    "[Strings_German]\nWhich=German\n"
    "[Strings_Spanish]\nWhich=Spanish\n"
    "[Strings_Italian]\nWhich=Italian\n"
    "[Strings_Portuguese]\nWhich=Portuguese\n"
    "[Strings_Serbian]\nWhich=Serbian\n"
    "[Strings_Arabic]\nWhich=Arabic\n";

// The primary language is the id's low 10 bits, so regional variants share a section: 0x040C and
// 0x0C0C both give 0x0C, French. The Serbian and Arabic rows expect English although the text has
// sections for both, which shows that a section is read only for a language in the pool's table.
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
      {0x0413, "Dutch without its section falls back to English", "English"},
      {0x0411, "Japanese without its section falls back to English", "English"},
      {0x081A, "Serbian, which shares its primary language with Croatian, is not in the table", "English"},
      {0x0401, "Arabic, written right to left, is not in the table", "English"},
      {0x0000, "the neutral language falls back to English", "English"},
      {0xFC0C, "only the low 10 bits are the primary language", "French"},
      {0x0016 | 0x0400, "Portuguese with the default sublanguage", "Portuguese"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.Expected, Load(row.LangId, FirstSixLanguages, "Which")) << row.What;
}

// The languages after the first six: each user gets the section named
// after the language when the medium has it, and English when it has not,
// as before the language joined the table.
TEST_F(StringPoolTest, ALaterLanguageReadsItsSectionWhenTheMediumHasOneAndEnglishOtherwise) {
  // For Chinese the upper 6 bits decide as well, since every variant has the primary language
  // 0x04. Shifted right by 10, the ids 0x0804, 0x1004 and 0x0004 give 2, 4 and 0, which are
  // simplified; 0x0404, 0x0C04, 0x1404 and 0x7C04 give 1, 3, 5 and 31, which are traditional.
  const struct {
    uint16_t LangId;
    const char* Language;  // the section's suffix
  } rows[] = {
      {0x0413, "Dutch"},
      {0x0813, "Dutch"},  // Belgium
      {0x0406, "Danish"},
      {0x041D, "Swedish"},
      {0x081D, "Swedish"},    // Finland
      {0x0414, "Norwegian"},  // Bokmal
      {0x0814, "Norwegian"},  // Nynorsk
      {0x040B, "Finnish"},
      {0x0415, "Polish"},
      {0x0405, "Czech"},
      {0x041B, "Slovak"},
      {0x040E, "Hungarian"},
      {0x0418, "Romanian"},
      {0x0408, "Greek"},
      {0x041F, "Turkish"},
      {0x0419, "Russian"},
      {0x0422, "Ukrainian"},
      {0x0411, "Japanese"},
      {0x0412, "Korean"},
      {0x0804, "ChineseSimplified"},   // PRC
      {0x1004, "ChineseSimplified"},   // Singapore
      {0x0004, "ChineseSimplified"},   // zh-Hans
      {0x0404, "ChineseTraditional"},  // Taiwan
      {0x0C04, "ChineseTraditional"},  // Hong Kong
      {0x1404, "ChineseTraditional"},  // Macao
      {0x7C04, "ChineseTraditional"},  // zh-Hant
  };
  std::string everyLanguage = FirstSixLanguages;
  // A language with several rows gets its section written several times. That does no harm: the
  // pool reads the last section of a name, and the copies hold the same line.
  for (const auto& row : rows)
    everyLanguage += std::string("[Strings_") + row.Language + "]\nWhich=" + row.Language + "\n";
  // Each id is tried twice, with its section present and with only the first languages' sections,
  // so that both the table entry and the step back to English are covered.
  for (const auto& row : rows) {
    EXPECT_EQ(row.Language, Load(row.LangId, everyLanguage, "Which")) << std::hex << "LangId 0x" << row.LangId;
    EXPECT_EQ("English", Load(row.LangId, FirstSixLanguages, "Which"))
        << std::hex << "without its section, LangId 0x" << row.LangId;
  }
}

// The script of Chinese is the sublanguage's: a user of one script does not
// get the other's section, nor a plain "Strings_Chinese".
TEST_F(StringPoolTest, AChineseUserReadsOnlyTheSectionOfTheirScript) {
  const std::string simplifiedOnly =
      "[Strings_English]\nWhich=English\n[Strings_ChineseSimplified]\nWhich=Simplified\n";
  const std::string traditionalOnly =
      "[Strings_English]\nWhich=English\n[Strings_ChineseTraditional]\nWhich=Traditional\n";
  const std::string plain = "[Strings_English]\nWhich=English\n[Strings_Chinese]\nWhich=Chinese\n";
  // The rows point at the texts above, which must live as long as the table. In the last row
  // 0x2804 shifted right by 10 is 10, a value that belongs to neither script, and it is treated as
  // simplified.
  const struct {
    uint16_t LangId;
    const std::string* Text;
    const char* Expected;
  } rows[] = {
      {0x0804, &simplifiedOnly, "Simplified"},
      {0x0404, &simplifiedOnly, "English"},
      {0x0C04, &simplifiedOnly, "English"},
      {0x0404, &traditionalOnly, "Traditional"},
      {0x0804, &traditionalOnly, "English"},
      {0x1004, &traditionalOnly, "English"},
      {0x0804, &plain, "English"},
      {0x0404, &plain, "English"},
      {0x2804, &simplifiedOnly, "Simplified"},  // a sublanguage of no script known: simplified
  };
  for (const auto& row : rows) EXPECT_EQ(row.Expected, Load(row.LangId, *row.Text, "Which")) << std::hex << row.LangId;
}

// The two kinds of language differ when their section is missing. French and Portuguese still
// select their own section, so the pool stays empty and a lookup gives an empty text; Dutch and
// Chinese select the English section instead. Only a fallback language can fill the gap for the
// first kind.
TEST_F(StringPoolTest, AFirstSixLanguageReadsItsSectionEvenWhenTheMediumLacksIt) {
  const std::string englishOnly = "[Strings_English]\nHello=Hi\n";
  EXPECT_EQ("", Load(0x040C, englishOnly, "Hello")) << "French";
  EXPECT_EQ("", Load(0x0416, englishOnly, "Hello")) << "Portuguese";
  EXPECT_EQ("Hi", Load(0x0413, englishOnly, "Hello")) << "Dutch";
  EXPECT_EQ("Hi", Load(0x0804, englishOnly, "Hello")) << "Chinese (PRC)";
}

// The mask is 0x3FF: 0xFFFF leaves 0x3FF, and 0x0400, which has only a sublanguage, leaves 0. The
// loop changes the language without freeing the pool, so the function has to ask the system on
// every call and must not keep an earlier answer.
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

// Two rules for duplicates meet here. Of two lines with one name in the pool the first wins, which
// is why Strings_All, loaded first, hides the language section wherever it stands in the file. Of
// two sections with one name only the last is read, so its lines replace the earlier section's
// instead of joining them. Names and section headers match in any letter case. In the row about
// interpretation, the doubled backslash puts a backslash and an n into the text, and both must
// come back as they are.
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

// "Strings_All" first, then the user's section, then the fallback's; a
// value that names no language of the table is no fallback.
TEST_F(StringPoolTest, TheFallbackLanguageFillsOnlyWhatTheUsersSectionLacks) {
  const uint16_t German = 0x0407, French = 0x040C, Dutch = 0x0413, Polish = 0x0415;
  // The names are spread so that a result tells which section gave it: A stands in three sections,
  // B in German and English, C in English and Polish, D in Polish alone. A Dutch user with the
  // fallback Polish therefore reads All, English and Polish in that order, and gets en-C for C but
  // pl-D for D.
  const std::string three =
      "[Strings_All]\nA=all\n"
      "[Strings_German]\nA=de-A\nB=de-B\n"
      "[Strings_English]\nA=en-A\nB=en-B\nC=en-C\n"
      "[Strings_Polish]\nC=pl-C\nD=pl-D\n";
  const struct {
    const char* What;
    uint16_t LangId;
    const char* Fallback;
    const char* Name;
    const char* Expected;
  } rows[] = {
      {"Strings_All wins over both", German, "English", "A", "all"},
      {"the user's section wins over the fallback", German, "English", "B", "de-B"},
      {"the fallback fills a name the user's section lacks", German, "English", "C", "en-C"},
      {"a name no section read holds is empty", German, "English", "D", ""},
      {"without a fallback a missing name is empty", German, "", "C", ""},
      {"the fallback in another letter case", German, "eNGLISH", "C", "en-C"},
      {"a later language as the fallback", German, "Polish", "D", "pl-D"},
      {"the fallback naming the user's own language adds nothing", German, "German", "C", ""},
      {"a language the table lacks is no fallback", German, "Klingon", "C", ""},
      {"the whole section name is no fallback", German, "Strings_English", "C", ""},
      {"a language the medium has no section of fills nothing", German, "French", "C", ""},
      {"a first-six user without a section gets the fallback's texts", French, "English", "B", "en-B"},
      {"a later user without a section reads English, then the fallback", Dutch, "Polish", "D", "pl-D"},
      {"... English first", Dutch, "Polish", "C", "en-C"},
      {"a later user with a section, then the fallback", Polish, "German", "B", "de-B"},
      {"... the user's section first", Polish, "English", "C", "pl-C"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.Expected, Load(row.LangId, three, row.Name, row.Fallback)) << row.What;
}

// The sections stand in the file in another order than the pool must hold them, so a load that
// simply followed the file would fail. French is neither the user's language nor the fallback and
// must not appear.
TEST_F(StringPoolTest, StringsHoldsAllThenTheUsersThenTheFallbacksSection) {
  Headless::SetUserDefaultLangID(0x0410);
  TMemIniFile ini("[Strings_English]\nE=1\n[Strings_Italian]\nI=1\n[Strings_All]\nA=1\n[Strings_French]\nF=1\n");
  TStringPool::Instance()->LoadFromIni(ini, "English");
  const std::vector<std::string> expected = {"A=1", "I=1", "E=1"};
  // The loop runs to the pool's count and indexes the expected lines with it, so different sizes
  // have to stop the test first.
  ASSERT_EQ(static_cast<int>(expected.size()), TStringPool::Instance()->Strings.Count());
  for (int i = 0; i < TStringPool::Instance()->Strings.Count(); ++i)
    EXPECT_EQ(expected[i], TStringPool::Instance()->Strings.Strings(i)) << "line " << i;
}

// The run controller reads the key from [PelmoraMain] as it reads
// "FirstAction": any letter case, the last of two lines.
TEST_F(StringPoolTest, TheControllerGivesThePoolTheFallbackOfTheMainSection) {
  // B is missing from the German section, so its text shows which fallback was used. A stands in
  // both German and English, so it shows that the fallback does not override the user's own text.
  const std::string strings = "[Strings_German]\nA=de\n[Strings_English]\nA=en\nB=en-B\n[Strings_French]\nB=fr-B\n";
  const struct {
    const char* What;
    const char* Main;
    const char* Expected;
  } rows[] = {
      {"the key", "FallbackLanguage=English\n", "en-B"},
      {"in another letter case", "fallbacklanguage=english\n", "en-B"},
      {"the last of two lines", "FallbackLanguage=English\nFallbackLanguage=French\n", "fr-B"},
      {"no key", "", ""},
      {"an unknown language", "FallbackLanguage=Englisch\n", ""},
      {"the key in another section", "[Strings_All]\nFallbackLanguage=English\n", ""},
  };
  // The row's text is appended directly behind the lines of [PelmoraMain] and so belongs to that
  // section, unless it opens one of its own as the last row does.
  for (const auto& row : rows) {
    Headless::SetUserDefaultLangID(0x0407);
    TStringPool::FreeInstance();
    TPelmora::FreeAll();
    TPelmora::Instance()->LoadScript(
        std::make_unique<TMemIniFile>(std::string("[PelmoraMain]\nFirstAction=Exit\n") + row.Main + strings));
    EXPECT_EQ(row.Expected, TStringPool::Instance()->GetString("B")) << row.What;
    EXPECT_EQ("de", TStringPool::Instance()->GetString("A")) << row.What;
    // The fixture's TearDown frees only the string pool, so the controller's singletons have to be
    // freed here or they would remain for later tests.
    TPelmora::FreeAll();
  }
}

// The demo medium's script: its Polish and Japanese users get their
// sections, a Dutch user English. Only the letters every code page has are
// compared: the others depend on how the text is converted at load.
TEST_F(StringPoolTest, TheDemoMediumsLaterLanguagesAreReadForTheirUsers) {
  // Binary mode keeps the bytes as they are in the file, line ends included.
  std::ifstream in(PELMORA_DEMO_INI, std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named script instead of a string.
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(script.empty()) << PELMORA_DEMO_INI;
  const struct {
    uint16_t LangId;
    const char* Name;
    const char* Begins;
  } rows[] = {
      {0x0415, "MenuCaption", "Wybierz, co chcesz zainstalowa"},
      {0x0411, "XPHeader", "Quellonsoft "},
      {0x0413, "MenuCaption", "Choose what to install"},
      {0x040C, "MenuCaption", "Choisissez ce que"},
  };
  for (const auto& row : rows) {
    // Cutting the text to the length of the expected beginning also works for a text that is too
    // short: substr then returns what there is and the comparison fails.
    const std::string text = Load(row.LangId, script, row.Name);
    EXPECT_EQ(row.Begins, text.substr(0, std::string(row.Begins).size())) << std::hex << row.LangId;
    // The Japanese header is more than its Latin letters.
    if (row.LangId == 0x0411) EXPECT_GT(text.size(), std::string(row.Begins).size());
  }
}

TEST_F(StringPoolTest, StringsHoldsAllThenTheLanguageSectionAndLoadingReplacesIt) {
  Headless::SetUserDefaultLangID(0x0410);
  TStringPool* pool = TStringPool::Instance();
  // This line stands in for an earlier load. It must be gone afterwards, so loading has to empty
  // Strings before it adds anything.
  pool->Strings.Add("Stale=1");
  TMemIniFile ini("[Strings_Italian]\nI=1\nbare\n[Strings_All]\nA=1\nB=2\n[Strings_English]\nE=1\n");
  pool->LoadFromIni(ini);
  // The line without '=' is kept in the list, although no name can find it. The English section is
  // absent because the Italian one exists and no fallback was given.
  const std::vector<std::string> expected = {"A=1", "B=2", "I=1", "bare"};
  ASSERT_EQ(static_cast<int>(expected.size()), pool->Strings.Count());
  for (int i = 0; i < pool->Strings.Count(); ++i) EXPECT_EQ(expected[i], pool->Strings.Strings(i)) << "line " << i;
  EXPECT_EQ("", pool->GetString("Stale"));
}

TEST_F(StringPoolTest, InstanceIsOnePoolUntilItIsFreed) {
  TStringPool* first = TStringPool::Instance();
  EXPECT_EQ(first, TStringPool::Instance());
  EXPECT_EQ(0, first->Strings.Count());
  // The added line marks this pool. After freeing, an empty list proves that a new pool was made;
  // comparing pointers would not, as the new object may get the old address.
  first->Strings.Add("A=1");
  TStringPool::FreeInstance();
  TStringPool::FreeInstance();  // freeing twice is harmless
  EXPECT_EQ(0, TStringPool::Instance()->Strings.Count());
}

TEST_F(StringPoolTest, ALargePoolFindsEveryText) {
  // A medium with many texts: every lookup must still find the first line
  // of its name, "Strings_All" before the language.
  std::string text = "[Strings_All]\n";
  // Strings_All holds only the even numbers, while the Spanish section holds all 5000 under a
  // lower-case s. S2 must therefore give "all2" although "s2=es2" exists, and S1 must give "es1"
  // in spite of the letter case.
  for (int i = 0; i < 5000; i += 2) text += "S" + std::to_string(i) + "=all" + std::to_string(i) + "\n";
  text += "[Strings_Spanish]\n";
  for (int i = 0; i < 5000; ++i) text += "s" + std::to_string(i) + "=es" + std::to_string(i) + "\n";
  Headless::SetUserDefaultLangID(0x0C0A);
  TMemIniFile ini(text);
  TStringPool::Instance()->LoadFromIni(ini);
  for (int i = 0; i < 5000; ++i) {
    const std::string expected = (i % 2 ? "es" : "all") + std::to_string(i);
    // A fatal check ends the test at the first wrong text instead of reporting up to 5000
    // failures.
    ASSERT_EQ(expected, TStringPool::Instance()->GetString("S" + std::to_string(i))) << "string " << i;
  }
}

}  // namespace
