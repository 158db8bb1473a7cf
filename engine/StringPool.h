#pragma once
// The localized string pool: the texts the user sees, looked up by string
// name in "Strings_All" followed by the section of the user's language.
#include <cstdint>
#include <string>

#include "engine/IniFiles.h"

class TStringPool {
 public:
  static TStringPool* Instance();
  // Frees the pool (at program end, after every other singleton).
  static void FreeInstance();

  // Fills Strings from "Strings_All" and the user's language section.
  void LoadFromIni(const TMemIniFile& ini);
  // The text of the string name, or the empty string.
  std::string GetString(const std::string& name) const;
  // The primary language identifier of the user's default language.
  static uint16_t GetUserLanguage();
  // The section that holds the texts of a primary language identifier:
  // its entry in the language table, or "Strings_English" for a language
  // the table lacks.
  static const char* LanguageSection(uint16_t primaryLanguage);

  // The section of the texts of every language, read first.
  static const char AllLanguagesSection[];
  // The language table, searched in this order; entry 0 is also the
  // fallback. A section's name is "Strings_" and the language's English name.
  struct TLanguage {
    uint16_t PrimaryLanguage;  // LANG_* of Windows
    const char* Section;
  };
  static const TLanguage Languages[6];

  TSectionValues Strings;

 private:
  TStringPool() = default;
};
