// The fallback language: with one, a translation a language lacks is a
// note naming the text its users see instead; a fallback the program
// ignores, or one whose section the medium lacks, is an error with the
// language meant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/MediumChecker.h"
#include "CheckerTestText.h"

namespace {

// One question whose text is "Q" and whose title is in [Strings_All]; the
// main section's second line is main (";" for none); the string sections
// from line 12 on.
std::string Medium(const char* main, const std::vector<std::string>& strings) {
  std::vector<std::string> lines = {"[PelmoraMain]",        "FirstAction=Ask", main,
                                    "[PelmoraActionsList]", "A1=Ask",          "[PelmoraAction_Ask]",
                                    "Type=YesNoQuestion",   "Name=Ask",        "Question=Q",
                                    "ActionIfYes=Exit",     "ActionIfNo=Exit"};
  lines.insert(lines.end(), strings.begin(), strings.end());
  return ScriptLines(lines);
}

// Q is the only string the action names, so a language's result depends on whether its section
// holds Q. X=x gives a section a key that is not Q: the section exists but lacks the text, which
// is reported as missing-string. A language with no section at all is reported as missing-language
// instead. The shared list has sections for all six languages that get that report, so none of it
// mixes into the rows about a single text.
TEST(FallbackCheckTest, AFallbackTurnsAMissingTranslationIntoANoteAndAWrongOneIsAnError) {
  // English and German have the question; French lacks it.
  const std::vector<std::string> threeLanguages = {
      "[Strings_English]", "Q=Install?",      "[Strings_French]",     "X=x",
      "[Strings_German]",  "Q=Installieren?", "[Strings_Spanish]",    "Q=Instalar?",
      "[Strings_Italian]", "Q=Installare?",   "[Strings_Portuguese]", "Q=Instalar?"};
  const std::string missingFrench =
      "9: error: string \"Q\" is missing from [Strings_French]: French users see an empty text [missing-string]\n";
  const struct Row {
    const char* What;
    const char* Main;
    std::vector<std::string> Strings;
    std::string Expected;
  } rows[] = {
      {"no fallback: the error as ever", ";", threeLanguages, missingFrench},
      {"a fallback: a note naming the text they see", "FallbackLanguage=English", threeLanguages,
       "9: note: string \"Q\" is missing from [Strings_French]: French users see the English text "
       "[missing-string]\n"},
      {"the fallback in another letter case", "fallbacklanguage=german", threeLanguages,
       "9: note: string \"Q\" is missing from [Strings_French]: French users see the German text [missing-string]\n"},
      {"written twice: the last line counts, as the program reads it",
       "FallbackLanguage=German\r\nFallbackLanguage=English", threeLanguages,
       "4: warning: key \"FallbackLanguage\" repeats the one at line 3: this one counts, the earlier one is ignored "
       "[repeated-key]\n"
       "10: note: string \"Q\" is missing from [Strings_French]: French users see the English text "
       "[missing-string]\n"},
      {"a fallback that lacks the text too: still the error",
       "FallbackLanguage=English",
       {"[Strings_English]", "X=x", "[Strings_French]", "X=x", "[Strings_German]", "Q=Installieren?",
        "[Strings_Spanish]", "Q=Instalar?", "[Strings_Italian]", "Q=Installare?", "[Strings_Portuguese]",
        "Q=Instalar?"},
       "9: error: string \"Q\" is missing from [Strings_English]: English users see an empty text [missing-string]\n" +
           missingFrench},
      {"a misspelt language: ignored by the program, an error with the language meant", "FallbackLanguage=Englsh",
       threeLanguages,
       "3: error: FallbackLanguage \"Englsh\" names no language the program knows: it is ignored, and a text a "
       "language lacks is empty for its users; did you mean \"English\"? [unknown-fallback]\n" +
           missingFrench},
      {"no language near: the medium's languages", "FallbackLanguage=Klingon", threeLanguages,
       "3: error: FallbackLanguage \"Klingon\" names no language the program knows: it is ignored, and a text a "
       "language lacks is empty for its users (the medium's languages: English, French, German, Spanish, Italian, "
       "Portuguese) [unknown-fallback]\n" +
           missingFrench},
      {"the whole section name", "FallbackLanguage=Strings_English", threeLanguages,
       "3: error: FallbackLanguage \"Strings_English\" names no language the program knows: it is ignored, and a "
       "text a language lacks is empty for its users (the medium's languages: English, French, German, Spanish, "
       "Italian, Portuguese) [unknown-fallback]\n" +
           missingFrench},
      {"a language of the table the medium has no section of", "FallbackLanguage=Dutch", threeLanguages,
       "3: error: FallbackLanguage \"Dutch\" names no section of the medium: there is no [Strings_Dutch], so a text "
       "a language lacks is empty for its users (the medium's languages: English, French, German, Spanish, "
       "Italian, Portuguese) [unknown-fallback]\n" +
           missingFrench},
      {"... and without any language section",
       "FallbackLanguage=Polish",
       {"[Strings_All]", "Q=Install?"},
       "3: error: FallbackLanguage \"Polish\" names no section of the medium: there is no [Strings_Polish], so a "
       "text a language lacks is empty for its users [unknown-fallback]\n"},
      {"a first-six language without a section: a note with the fallback",
       "FallbackLanguage=English",
       {"[Strings_English]", "Q=Install?", "[Strings_German]", "Q=Installieren?"},
       "12: note: there is no [Strings_French] section: French users see the English texts [missing-language]\n"
       "12: note: there is no [Strings_Spanish] section: Spanish users see the English texts [missing-language]\n"
       "12: note: there is no [Strings_Italian] section: Italian users see the English texts [missing-language]\n"
       "12: note: there is no [Strings_Portuguese] section: Portuguese users see the English texts "
       "[missing-language]\n"},
      {"a later language's section is checked like the others",
       ";",
       {"[Strings_All]", "X=x", "[Strings_English]", "Q=Install?", "[Strings_French]", "Q=Installer ?",
        "[Strings_German]", "Q=Installieren?", "[Strings_Spanish]", "Q=Instalar?", "[Strings_Italian]", "Q=Installare?",
        "[Strings_Portuguese]", "Q=Instalar?", "[Strings_Polish]", "X=y"},
       "9: error: string \"Q\" is missing from [Strings_Polish]: Polish users see an empty text [missing-string]\n"
       "27: warning: string \"X\" is hidden by the one in [Strings_All] at line 13: Polish users see that one "
       "[hidden-string]\n"},
      {"... and a note with a fallback; later languages without a section are not reported",
       "FallbackLanguage=English",
       {"[Strings_English]", "Q=Install?", "[Strings_French]", "Q=Installer ?", "[Strings_German]", "Q=Installieren?",
        "[Strings_Spanish]", "Q=Instalar?", "[Strings_Italian]", "Q=Installare?", "[Strings_Portuguese]", "Q=Instalar?",
        "[Strings_Japanese]", "X=y"},
       "9: note: string \"Q\" is missing from [Strings_Japanese]: Japanese users see the English text "
       "[missing-string]\n"},
  };
  // The scripts name no files, so no folder is made on disk for them. EXPECT_EQ lets the loop go
  // on after a mismatch, and What tells which row it was.
  for (const Row& row : rows)
    EXPECT_EQ(row.Expected, FindingLines(TMediumChecker(Medium(row.Main, row.Strings), "").Check())) << row.What;
}

}  // namespace
