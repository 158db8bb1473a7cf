// The string pool holds "Strings_All" followed by the user's language
// section in one list, and a lookup takes the first line of a name. So a
// text in "Strings_All" cannot be overridden per language, and a name that
// the user's language lacks is empty rather than taken from English.
#include "engine/StringPool.h"

#include "platform/Files.h"

const char TStringPool::AllLanguagesSection[] = "Strings_All";

const TStringPool::TLanguage TStringPool::Languages[6] = {
    {0x09, "Strings_English"}, {0x0C, "Strings_French"},  {0x07, "Strings_German"},
    {0x0A, "Strings_Spanish"}, {0x10, "Strings_Italian"}, {0x16, "Strings_Portuguese"},
};

namespace {

TStringPool* ThePool = nullptr;

}  // namespace

TStringPool* TStringPool::Instance() {
  if (!ThePool) ThePool = new TStringPool();
  return ThePool;
}

void TStringPool::FreeInstance() {
  delete ThePool;
  ThePool = nullptr;
}

const char* TStringPool::LanguageSection(uint16_t primaryLanguage) {
  for (const TLanguage& language : Languages)
    if (language.PrimaryLanguage == primaryLanguage) return language.Section;
  return Languages[0].Section;
}

void TStringPool::LoadFromIni(const TMemIniFile& ini) {
  ini.ReadSectionValues(AllLanguagesSection, Strings);
  TSectionValues language;
  ini.ReadSectionValues(LanguageSection(GetUserLanguage()), language);
  Strings.AddStrings(language);
}

std::string TStringPool::GetString(const std::string& name) const { return Strings.Values(name); }

// A language identifier is the primary language in its low 10 bits and the
// sublanguage above them: French (Canada) is 0x0C0C, primary 0x0C.
uint16_t TStringPool::GetUserLanguage() { return Platform::GetUserDefaultLangID() & 0x3FF; }
