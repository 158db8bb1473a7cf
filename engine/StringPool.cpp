// The string pool holds "Strings_All", the user's language section and the
// fallback language's section in one list, and a lookup takes the first
// line of a name. So a text in "Strings_All" cannot be overridden per
// language, and the fallback only fills the names the user's section lacks;
// without a fallback such a name is empty rather than taken from English.
#include "engine/StringPool.h"

#include "platform/Files.h"

const char TStringPool::AllLanguagesSection[] = "Strings_All";

// The first six rows are the original table, in their order. Norwegian is
// one row for Bokmal and Nynorsk (one primary language); languages written
// right to left are left out, and so are Serbian and Croatian, which share
// a primary language.
const TStringPool::TLanguage TStringPool::Languages[24] = {
    {0x09, "Strings_English"},
    {0x0C, "Strings_French"},
    {0x07, "Strings_German"},
    {0x0A, "Strings_Spanish"},
    {0x10, "Strings_Italian"},
    {0x16, "Strings_Portuguese"},
    {0x13, "Strings_Dutch"},
    {0x06, "Strings_Danish"},
    {0x1D, "Strings_Swedish"},
    {0x14, "Strings_Norwegian"},
    {0x0B, "Strings_Finnish"},
    {0x15, "Strings_Polish"},
    {0x05, "Strings_Czech"},
    {0x1B, "Strings_Slovak"},
    {0x0E, "Strings_Hungarian"},
    {0x18, "Strings_Romanian"},
    {0x08, "Strings_Greek"},
    {0x1F, "Strings_Turkish"},
    {0x19, "Strings_Russian"},
    {0x22, "Strings_Ukrainian"},
    {0x11, "Strings_Japanese"},
    {0x12, "Strings_Korean"},
    {0x04, "Strings_ChineseSimplified"},
    {0x04, "Strings_ChineseTraditional"},
};

namespace {

TStringPool* ThePool = nullptr;

constexpr uint16_t PrimaryChinese = 0x04;

// The sublanguages of Chinese written in the traditional script: Taiwan,
// Hong Kong, Macao and the neutral "zh-Hant". The others (PRC, Singapore,
// the neutral "zh-Hans", any later one) are the simplified script.
bool IsTraditionalChinese(uint16_t sublanguage) {
  return sublanguage == 0x01 || sublanguage == 0x03 || sublanguage == 0x05 || sublanguage == 0x1F;
}

}  // namespace

TStringPool* TStringPool::Instance() {
  if (!ThePool) ThePool = new TStringPool();
  return ThePool;
}

void TStringPool::FreeInstance() {
  delete ThePool;
  ThePool = nullptr;
}

int TStringPool::LanguageIndex(uint16_t languageId) {
  const uint16_t primary = languageId & 0x3FF;
  // Of Chinese's two rows the first is the simplified script.
  bool skip = primary == PrimaryChinese && IsTraditionalChinese(languageId >> 10);
  for (int i = 0; i < static_cast<int>(sizeof(Languages) / sizeof(Languages[0])); ++i) {
    if (Languages[i].PrimaryLanguage != primary) continue;
    if (!skip) return i;
    skip = false;
  }
  return -1;
}

const char* TStringPool::UserSection(const TMemIniFile& ini, uint16_t languageId) {
  const int index = LanguageIndex(languageId);
  if (index < 0) return Languages[0].Section;
  // A medium written before a language joined the table shows its users
  // English, as it did.
  if (index >= AlwaysReadLanguages && !ini.SectionExists(Languages[index].Section)) return Languages[0].Section;
  return Languages[index].Section;
}

int TStringPool::FallbackIndex(const std::string& value) {
  for (int i = 0; i < static_cast<int>(sizeof(Languages) / sizeof(Languages[0])); ++i)
    if (AnsiSameText(value, Languages[i].Section + SectionPrefixLength)) return i;
  return -1;
}

void TStringPool::LoadFromIni(const TMemIniFile& ini, const std::string& fallbackLanguage) {
  ini.ReadSectionValues(AllLanguagesSection, Strings);
  const char* section = UserSection(ini, Platform::GetUserDefaultLangID());
  TSectionValues language;
  ini.ReadSectionValues(section, language);
  Strings.AddStrings(language);
  // A value naming no language of the table is ignored, as if the key
  // were missing.
  const int fallback = FallbackIndex(fallbackLanguage);
  if (fallback < 0 || AnsiSameText(Languages[fallback].Section, section)) return;
  ini.ReadSectionValues(Languages[fallback].Section, language);
  Strings.AddStrings(language);
}

std::string TStringPool::GetString(const std::string& name) const { return Strings.Values(name); }

// A language identifier is the primary language in its low 10 bits and the
// sublanguage above them: French (Canada) is 0x0C0C, primary 0x0C.
uint16_t TStringPool::GetUserLanguage() { return Platform::GetUserDefaultLangID() & 0x3FF; }
