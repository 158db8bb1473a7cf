// The check of a Unicode configuration: the program converts it to the
// ANSI code page as it loads it, so every text the pool shows must have
// its characters there.
#include <algorithm>
#include <cstdio>
#include <map>

#include "checker/CheckerText.h"
#include "checker/MediumCheckerImpl.h"
#include "platform/AnsiText.h"
#include "platform/Text.h"

namespace {
// A character as the author would search for it: itself in UTF-8, and its
// code point.
std::string ShownCharacter(uint32_t code) {
  char utf8[4];
  size_t n = 0;
  if (code < 0x80) {
    utf8[n++] = static_cast<char>(code);
  } else if (code < 0x800) {
    utf8[n++] = static_cast<char>(0xC0 | code >> 6);
  } else if (code < 0x10000) {
    utf8[n++] = static_cast<char>(0xE0 | code >> 12);
    utf8[n++] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
  } else {
    utf8[n++] = static_cast<char>(0xF0 | code >> 18);
    utf8[n++] = static_cast<char>(0x80 | (code >> 12 & 0x3F));
    utf8[n++] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
  }
  if (code >= 0x80) utf8[n++] = static_cast<char>(0x80 | (code & 0x3F));
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
  return Concat({"\"", std::string_view(utf8, n), "\" (", hex, ")"});
}

// Windows in every language of the string pool (English, French, German,
// Spanish, Italian, Portuguese) shows ANSI text in code page 1252.
constexpr const char* LanguagesCodePage = "code page 1252";
}  // namespace

void TMediumChecker::Impl::CheckEncoding() {
  const TScriptEncoding encoding = ScriptEncodingOf(Text);
  if (encoding == TScriptEncoding::Ansi) return;
  const std::vector<char16_t> characters =
      Platform::UnicodeToUtf16(ScriptTextAfterMark(Text, encoding), encoding == TScriptEncoding::Utf16);
  Model.Note(Finding::UnicodeFile, 1,
             Concat({"the file is written in ",
                     encoding == TScriptEncoding::Utf16        ? "UTF-16"
                     : encoding == TScriptEncoding::Utf8Marked ? "UTF-8 with a byte-order mark"
                                                               : "UTF-8",
                     ": the program converts it to the system's ANSI code page as it loads it"}));
  // By line, as the reader counts lines: the characters, each once, that
  // the languages' code page lacks.
  std::map<uint32_t, std::vector<uint32_t>> lacking;
  uint32_t line = 1;
  const size_t n = characters.size();
  for (size_t i = 0; i < n && characters[i] != 0; ++i) {
    const char16_t c = characters[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < n && characters[i + 1] == '\n') ++i;
      ++line;
      continue;
    }
    if (Platform::CodePage1252Byte(c) >= 0) continue;
    uint32_t code = c;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && characters[i + 1] >= 0xDC00 && characters[i + 1] < 0xE000)
      code = 0x10000 + ((code - 0xD800) << 10) + (characters[++i] - 0xDC00u);
    std::vector<uint32_t>& codes = lacking[line];
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  if (lacking.empty()) return;
  // Only the texts the pool shows: the first line of each name.
  auto check = [&](const TStrings& strings, const std::string& languages, const std::string& users) {
    for (const auto& entry : strings.Names) {
      auto found = lacking.find(entry.second.Number);
      if (found == lacking.end()) continue;
      std::string shown;
      for (uint32_t code : found->second) shown += Concat({shown.empty() ? "" : ", ", ShownCharacter(code)});
      Model.Warn(
          Finding::UnshowableCharacter, entry.second.Number,
          Concat({"string ", Quoted(entry.second.Name()), " holds ", shown, ", which Windows in ", languages, " (",
                  LanguagesCodePage, ") cannot show: ", users, " see \"?\" or a similar letter in its place"}));
    }
  };
  std::string all;
  for (int i = 0; i < LanguageCount; ++i)
    all += Concat({i == 0 ? "" : i + 1 == LanguageCount ? " and " : ", ", LanguageName(i)});
  check(All, all, "all users");
  for (int i = 0; i < LanguageCount; ++i)
    check(Languages[i], std::string(LanguageName(i)), Concat({LanguageName(i), " users"}));
}
