#include "checker/FirstAction.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "checker/CheckerText.h"
#include "checker/MediumInput.h"
#include "checker/MediumModel.h"
#include "checker/ProgramLoad.h"
#include "engine/IniFiles.h"
#include "engine/PelmoraMain.h"
#include "platform/Text.h"
#include "platform/UnicodeText.h"

namespace fs = std::filesystem;

namespace {
// The text in the code page of an ANSI script (the checker's, a fixed
// Windows-1252); false when it has a character that code page cannot
// hold, which no name of such a script can then have.
bool AnsiOfUtf8(const std::string& text, std::string& ansi) {
  for (const char16_t unit : Platform::UnicodeToUtf16(text, false)) {
    const int byte = Platform::CodePage1252Byte(unit);
    if (byte < 0) return false;
    ansi += static_cast<char>(byte);
  }
  return true;
}

// The script up to its first NUL character, which ends it for the reader:
// text after it is never read, and the section added must not follow it.
std::string BeforeNul(const std::string& bytes, TScriptEncoding encoding) {
  if (encoding != TScriptEncoding::Utf16) return bytes.substr(0, bytes.find('\0'));
  for (size_t at = 2; at + 1 < bytes.size(); at += 2)
    if (bytes[at] == '\0' && bytes[at + 1] == '\0') return bytes.substr(0, at);
  return bytes;
}

// The text, UTF-8 as the program keeps it, in the script's encoding:
// UTF-16 little-endian, UTF-8, or the code page's bytes.
std::string Encoded(const std::string& utf8, TScriptEncoding encoding) {
  if (encoding == TScriptEncoding::Ansi) {
    std::string ansi;
    AnsiOfUtf8(utf8, ansi);
    return ansi;
  }
  if (encoding != TScriptEncoding::Utf16) return utf8;
  std::string wide;
  for (const char16_t unit : Platform::UnicodeToUtf16(utf8, false)) {
    wide += static_cast<char>(unit & 0xFF);
    wide += static_cast<char>(unit >> 8);
  }
  return wide;
}

bool SamePlace(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}
}  // namespace

int WriteFirstAction(const std::string& given, const std::string& name, const std::string& copyPath, std::string& err) {
  TMediumInput input;
  if (!OpenMedium(given, input, err)) return 2;
  if (SamePlace(copyPath, input.IniPath)) {
    err = Concat({copyPath, ": is the medium's script itself, which is never written: name a copy"});
    return 2;
  }
  const TProgramLoad load = LoadAsTheProgram(input);
  if (!load.Loaded) {
    err = Concat({input.IniPath, ": the program refuses to load this medium: ", load.Error});
    return 2;
  }
  bool found = false;
  std::vector<std::string_view> names;
  for (const TLoadedAction& action : load.Actions) {
    found = found || action.Name == name;
    names.push_back(action.Name);
  }
  if (!found) {
    // A slip or the letter case: the name the author most likely meant.
    const std::string nearest = Nearest(name, names);
    err = Concat({"no action named \"", name, "\" in ", input.IniPath,
                  nearest.empty() ? "" : Concat({"; did you mean \"", nearest, "\"?"})});
    return 1;
  }

  const TScriptEncoding encoding = ScriptEncodingOf(input.Text);
  // A line break first, in case the last line has none.
  const std::string copy = BeforeNul(input.Text, encoding) +
                           Encoded(Concat({"\r\n[", TPelmora::MainSection, "]\r\n",
                                           TPelmora::Keys.Keys[TPelmora::FirstActionKey].Name, "=", name, "\r\n"}),
                                   encoding);
  // The copy must load as the medium does, only starting elsewhere; text
  // after a NUL can make the bytes before it read otherwise once cut off.
  TMediumInput copied = input;
  copied.Text = copy;
  const TProgramLoad check = LoadAsTheProgram(copied);
  if (!check.Loaded || check.FirstAction != name || check.Actions.size() != load.Actions.size()) {
    err = Concat({input.IniPath, ": a copy starting at \"", name, "\" would not load as the script does",
                  " (it holds a NUL character with text after it): remove that text"});
    return 2;
  }
  std::ofstream out(fs::path(copyPath), std::ios::binary | std::ios::trunc);
  out.write(copy.data(), static_cast<std::streamsize>(copy.size()));
  out.close();
  if (!out) {
    err = Concat({copyPath, ": cannot write the copy of the script"});
    return 2;
  }
  return 0;
}
