// The preview's start at a chosen action: a copy of the script that the
// menu program's own load starts there, whatever the script's encoding and
// ending, and a clear refusal of a name the program loads no action by.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "checker/FirstAction.h"
#include "checker/MediumInput.h"
#include "checker/ProgramLoad.h"
#include "platform/UnicodeText.h"

namespace fs = std::filesystem;

namespace {

// Two actions, starting at the first; the second one's name has a letter
// beyond ASCII, so every encoding must carry it. In code page 1252, lines
// ending with CR LF, the last without one.
const std::string Script =
    "[PelmoraMain]\r\nFirstAction=Ask\r\n\r\n[PelmoraActionsList]\r\nA1=Ask\r\nA2=Men\xFC\r\n\r\n"
    "[PelmoraAction_Ask]\r\nType=YesNoQuestion\r\nName=Ask\r\nActionIfYes=Men\xFC\r\nActionIfNo=Exit\r\n\r\n"
    "[PelmoraAction_Men\xFC]\r\nType=YesNoQuestion\r\nName=Men\xFC\r\nActionIfYes=Exit\r\nActionIfNo=Exit";
const char MenuName[] = "Men\xC3\xBC";  // as the author types it: UTF-8

std::string Utf8(const std::string& ansi) { return Platform::AnsiToUtf8(ansi); }

std::string Utf16(const std::string& ansi) {
  std::string wide = "\xFF\xFE";
  for (char c : ansi) wide += std::string(1, c) + '\0';  // Latin-1 letters only
  return wide;
}

// A literal with the NUL characters it holds.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path Folder(const std::string& name, const std::string& script) {
  const fs::path folder = fs::path(::testing::TempDir()) / "pelmora-first-action" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "Pelmora.ini", std::ios::binary) << script;
  return folder;
}

// The first action and the actions of a script as the program loads it.
TProgramLoad Load(const fs::path& folder, const std::string& text) {
  TMediumInput input;
  input.IniPath = (folder / "Pelmora.ini").string();
  input.Folder = folder.string();
  input.Text = text;
  return LoadAsTheProgram(input);
}

TEST(FirstActionTest, TheCopyStartsThereInEveryEncodingAndEnding) {
  struct TRow {
    const char* Name;
    std::string Bytes;
  };
  const std::vector<TRow> rows = {
      {"cp1252", Script},
      {"utf8-with-mark", "\xEF\xBB\xBF" + Utf8(Script)},
      {"utf8-without-mark", Utf8(Script)},
      {"utf16-with-mark", Utf16(Script)},
      {"ends-with-a-line-break", Script + "\r\n"},
      {"nul-inside", Script + Bytes("\r\n\0[Ignored]\r\nKey=after the NUL")},
      {"utf16-nul-inside", Utf16(Script + Bytes("\r\n\0[PelmoraMain]\r\nFirstAction=Ask"))},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    const fs::path folder = Folder(row.Name, row.Bytes);
    const TProgramLoad before = Load(folder, row.Bytes);
    ASSERT_TRUE(before.Loaded) << before.Error;
    EXPECT_EQ("Ask", before.FirstAction);
    const fs::path copy = folder / "copy.ini";
    std::string err;
    ASSERT_EQ(0, WriteFirstAction(folder.string(), MenuName, copy.string(), err)) << err;
    const TProgramLoad after = Load(folder, Read(copy));
    ASSERT_TRUE(after.Loaded) << after.Error;
    EXPECT_EQ(MenuName, after.FirstAction);
    ASSERT_EQ(before.Actions.size(), after.Actions.size());
    for (size_t i = 0; i < before.Actions.size(); ++i) EXPECT_EQ(before.Actions[i].Name, after.Actions[i].Name);
    EXPECT_EQ(row.Bytes, Read(folder / "Pelmora.ini")) << "the medium's script changed";
  }
}

TEST(FirstActionTest, ANameNoLoadedActionHasIsRefusedWithTheNearestOne) {
  const std::string unlisted = Script + "\r\n[PelmoraAction_Spare]\r\nType=YesNoQuestion\r\nName=Spare\r\n";
  struct TRow {
    const char* What;
    std::string Name;
    std::string Suggestion;  // empty: none
  };
  const std::vector<TRow> rows = {
      {"the letter case differs", "men\xC3\xBC", MenuName},
      {"a letter left out", "Ak", "Ask"},
      {"nothing near", "Install", ""},
      {"an action in a section the list does not name is never loaded", "Spare", ""},
      {"a letter the code page cannot hold", "Men\xE2\x88\x9E", ""},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.What);
    const fs::path folder = Folder("refused", unlisted);
    const fs::path copy = folder / "copy.ini";
    std::ofstream(copy) << "left as it was";
    std::string err;
    EXPECT_EQ(1, WriteFirstAction(folder.string(), row.Name, copy.string(), err));
    // The message names the medium's script, which the author edits, not
    // the copy.
    std::string expected = "no action named \"" + row.Name + "\" in " + (folder / "Pelmora.ini").string();
    if (!row.Suggestion.empty()) expected += "; did you mean \"" + row.Suggestion + "\"?";
    EXPECT_EQ(expected, err);
    EXPECT_EQ("left as it was", Read(copy));
    EXPECT_EQ(unlisted, Read(folder / "Pelmora.ini"));
  }
}

TEST(FirstActionTest, NeverWritesTheMediumNorAnUnloadableOne) {
  const fs::path folder = Folder("own", Script);
  std::string err;
  // The script itself, named as the copy, by another path to it.
  EXPECT_EQ(2, WriteFirstAction(folder.string(), "Ask", (folder / "." / "Pelmora.ini").string(), err));
  EXPECT_NE(std::string::npos, err.find("is the medium's script itself")) << err;
  EXPECT_EQ(Script, Read(folder / "Pelmora.ini"));

  const fs::path refused = Folder("refused-load",
                                  "[PelmoraActionsList]\r\nA1=Menu\r\n[PelmoraAction_Menu]\r\nType="
                                  "InstallDialog\r\nName=Menu\r\nGroupCount=20000\r\n");
  err.clear();
  EXPECT_EQ(2, WriteFirstAction(refused.string(), "Menu", (refused / "copy.ini").string(), err));
  EXPECT_NE(std::string::npos, err.find("the program refuses to load this medium")) << err;
  EXPECT_FALSE(fs::exists(refused / "copy.ini"));

  err.clear();
  EXPECT_EQ(2, WriteFirstAction(folder.string(), "Ask", (folder / "no-such-folder" / "copy.ini").string(), err));
  EXPECT_NE(std::string::npos, err.find("cannot write the copy")) << err;
}

}  // namespace
