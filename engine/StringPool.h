#pragma once
// The localized string pool: the texts the user sees, looked up by string
// name in "Strings_All", then the section of the user's language, then the
// section of the medium's fallback language, if it names one.
#include <cstdint>
#include <string>

#include "engine/IniFiles.h"

class TStringPool {
 public:
  static TStringPool* Instance();
  // Frees the pool (at program end, after every other singleton).
  static void FreeInstance();

  // Fills Strings from "Strings_All", the user's language section and the
  // section of the fallback language (the value of "FallbackLanguage",
  // which the run controller reads), in that order.
  void LoadFromIni(const TMemIniFile& ini, const std::string& fallbackLanguage = std::string());
  // The text of the string name, or the empty string.
  std::string GetString(const std::string& name) const;
  // The primary language identifier of the user's default language.
  static uint16_t GetUserLanguage();
  // The row of the language table for a full language identifier (primary
  // language and sublanguage), or -1 for a language the table lacks.
  static int LanguageIndex(uint16_t languageId);
  // The section a user of the language identifier reads from this script:
  // the language's own section; "Strings_English" for a language the table
  // lacks, and for one added after the first six whose section the script
  // does not have.
  static const char* UserSection(const TMemIniFile& ini, uint16_t languageId);
  // The row of the language that "FallbackLanguage" names (the section's
  // suffix, in any letter case), or -1: no fallback.
  static int FallbackIndex(const std::string& value);

  // The section of the texts of every language, read first.
  static const char AllLanguagesSection[];
  // The language table, searched in this order; entry 0 is also the
  // language of a user the table does not know. A section's name is
  // "Strings_" and the language's English name. Chinese has two rows of
  // one primary language, told apart by the sublanguage.
  struct TLanguage {
    uint16_t PrimaryLanguage;  // LANG_* of Windows
    const char* Section;
  };
  static const TLanguage Languages[24];
  // The rows before this one are always read, their section present or
  // not; a later row only when the script has its section.
  static constexpr int AlwaysReadLanguages = 6;
  static constexpr size_t SectionPrefixLength = 8;  // "Strings_"

  TSectionValues Strings;

 private:
  TStringPool() = default;
};
