// Fuzzes the configuration reader: any bytes must parse, and every lookup
// on names taken from those bytes must neither crash, leak nor hang, and
// must keep the reader's own promises (stored lines are trimmed, a section
// exists exactly when it has lines, a long list answers as a short one).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/IniFiles.h"
#include "platform/UnicodeText.h"

namespace {

#define CHECK(condition)                                                                 \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

constexpr size_t MaxNames = 12;
constexpr int MaxLinesChecked = 32;

bool IsTrimmed(const std::string& s) {
  return s.empty() || (static_cast<unsigned char>(s.front()) > 32 && static_cast<unsigned char>(s.back()) > 32);
}

bool IsSyntax(char c) { return c == '\r' || c == '\n' || c == '=' || c == '[' || c == ']' || c == '\0'; }

// The pieces of the input between the characters the syntax gives meaning
// to, trimmed as the reader would: the names most likely to find something.
std::vector<std::string> NamesFrom(const std::string& text) {
  std::set<std::string> seen{""};
  std::vector<std::string> names{""};
  size_t start = 0;
  for (size_t i = 0; i <= text.size() && names.size() < MaxNames; ++i) {
    if (i < text.size() && !IsSyntax(text[i])) continue;
    size_t b = start, e = i;
    while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
    std::string name = text.substr(b, e - b);
    if (seen.insert(name).second) names.push_back(name);
    start = i + 1;
  }
  return names;
}

void CheckSection(const TMemIniFile& ini, const std::string& section, const std::vector<std::string>& names) {
  TSectionValues values;
  ini.ReadSectionValues(section, values);
  CHECK(ini.SectionExists(section) == (values.Count() > 0));
  if (values.Count() == 0) {
    // Missing, or a header without lines: every key gives the default.
    for (const std::string& key : names) CHECK(ini.ReadString(section, key, "\x01") == "\x01");
    return;
  }

  // The same lines behind enough padding that lookups go through the index;
  // the padding names begin with a control character, which no trimmed
  // name does, so they never answer a lookup the lines would not.
  TSectionValues padded = values;
  for (int i = 0; i < 40; ++i) padded.Add("\x01" + std::to_string(i) + "=pad");

  std::vector<std::string> keys = names;
  for (int i = 0; i < values.Count() && i < MaxLinesChecked; ++i) {
    const std::string& line = values.Strings(i);
    CHECK(!line.empty());
    CHECK(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
    const std::string name = values.Names(i);
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      CHECK(name.empty());
      CHECK(IsTrimmed(line));
    } else {
      CHECK(line.compare(0, equals, name) == 0);
      CHECK(IsTrimmed(name) && IsTrimmed(line.substr(equals + 1)));
    }
    keys.push_back(name);
  }
  for (const std::string& key : keys) {
    const std::string value = values.Values(key);
    CHECK(padded.Values(key) == value);
    ini.ReadString(section, key, "\x01");
    StrToIntDef(value, 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TMemIniFile ini(text);
  const std::vector<std::string> names = NamesFrom(text);
  for (const std::string& section : names) CheckSection(ini, section, names);

  // Decimal text always reads back as its number, in any padding of spaces.
  const int32_t number = StrToIntDef(text, 12345);
  CHECK(StrToIntDef("  " + std::to_string(number), 0) == number);

  // Whatever the bytes, the program holds valid UTF-8: an ANSI file one
  // character per byte, a UTF-8 one without its mark as it is (each
  // ill-formed byte after a mark one U+FFFD), a UTF-16 one at most one
  // character per code unit.
  const TScriptEncoding encoding = ScriptEncodingOf(text);
  const std::string utf8 = ScriptTextToUtf8(text);
  for (size_t i = 0; i < utf8.size();) {
    uint32_t code;
    const size_t length = Platform::Utf8Sequence(utf8, i, code);
    CHECK(length > 0);
    i += length;
  }
  const std::string_view body = ScriptTextAfterMark(text, encoding);
  if (encoding == TScriptEncoding::Ansi) CHECK(Platform::Utf8Length(utf8) == text.size());
  if (encoding == TScriptEncoding::Utf8) CHECK(utf8 == text);
  if (encoding == TScriptEncoding::Utf8Marked) CHECK(Platform::Utf8Length(utf8) == Platform::Utf8Length(body));
  if (encoding == TScriptEncoding::Utf16) CHECK(Platform::Utf8Length(utf8) <= body.size() / 2);
  return 0;
}
