// "YesNoQuestion" in the real menu program: the box a person sees, owned
// by the program's hidden application window, answered Yes and No.
#include "tests/e2e/ActionsE2E.h"

namespace {

using namespace ActionsE2E;

// Each case runs the program once on its own medium, with a script that asks a question first. The
// names behind Question= and Title= are keys of [Strings_All], and the two recorders tell which of
// ActionIfYes and ActionIfNo was followed.
TEST(ActionsQuestionE2E, TheAnswerPicksTheNextAction) {
  struct Case {
    const char* what;
    const char* titleName;  // "Title" of the action
    const char* answer;
    const char* expectedCaption;
    const char* expectedProgram;
  };
  const Case cases[] = {
      {"Yes, with the caption from the pool", "Caption", "Yes", "Quellon Setup", "yes.exe"},
      {"No, with a title name the pool lacks: an empty title bar", "NoSuchString", "No", "", "no.exe"},
  };
  for (const Case& c : cases) {
    Medium medium(std::string("question ") + c.answer);
    // Both branches get a recorder, so a wrong turn shows as a run of the other program and not
    // merely as a missing run.
    medium.AddRecorder("yes.exe");
    medium.AddRecorder("no.exe");
    medium.WriteFile("Pelmora.ini",
                     std::string("[PelmoraMain]\nFirstAction=Ask\n"
                                 "[PelmoraActionsList]\nA=Ask\nB=Yes\nC=No\n"
                                 "[PelmoraAction_Ask]\nType=YesNoQuestion\nName=Ask\nQuestion=AskInstall\nTitle=") +
                         c.titleName +
                         "\nActionIfYes=Yes\nActionIfNo=No\n"
                         "[PelmoraAction_Yes]\nType=ExecuteProgram\nName=Yes\nExePath=yes.exe\nActionAfter=Exit\n"
                         "[PelmoraAction_No]\nType=ExecuteProgram\nName=No\nExePath=no.exe\nActionAfter=Exit\n"
                         "[Strings_All]\nAskInstall=Install the Quellon viewer now?\nCaption=Quellon Setup\n");
    Rig::Process program(medium.Exe, medium.Dir());
    HWND box = Rig::WaitForMessageBox(program.Pid());
    ASSERT_NE(box, nullptr) << c.what;
    // The box is read as a whole before a button is pressed, because the press ends it.
    const Rig::MessageBoxView view = Rig::ReadMessageBox(box);
    EXPECT_EQ(view.Caption, c.expectedCaption) << c.what;
    EXPECT_EQ(view.Text, "Install the Quellon viewer now?") << c.what;
    EXPECT_EQ(view.Buttons, (std::vector<std::string>{"Yes", "No"})) << c.what;
    EXPECT_TRUE(view.HasIcon) << c.what;
    EXPECT_EQ(Rig::ClassOf(view.Owner), "PelmoraApplication")
        << c.what << ": the box must be owned by the application window";
    Rig::PressButton(box, c.answer);
    // Starts at a value the test does not expect, so a code that was never filled in cannot pass
    // for 0.
    DWORD code = 99;
    ASSERT_TRUE(program.WaitExit(ExitWait, &code)) << c.what;
    EXPECT_EQ(code, 0u) << c.what;
    // One run for the branch taken and none for the other: after the answer Yes, yes.exe must
    // count 1 and no.exe 0.
    EXPECT_EQ(medium.Runs("yes.exe").size(), std::string(c.expectedProgram) == "yes.exe" ? 1u : 0u) << c.what;
    EXPECT_EQ(medium.Runs("no.exe").size(), std::string(c.expectedProgram) == "no.exe" ? 1u : 0u) << c.what;
  }
}

// The character of a Windows-1252 byte: the byte itself, but for the few
// of 0x80 to 0x9F this test uses.
unsigned CodePointOf1252(char c) {
  // Where char is signed, 0xE4 would turn into 0xFFFFFFE4 without this cast, and bytes from 0x80
  // up would match none of the comparisons below.
  unsigned code = static_cast<unsigned char>(c);
  if (code == 0x80) return 0x20AC;
  if (code == 0x84) return 0x201E;
  if (code == 0x93) return 0x201C;
  if (code == 0x96) return 0x2013;
  return code;
}

// UTF-16 little-endian with its mark, from Windows-1252 text.
std::string Utf16From1252(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    unsigned code = CodePointOf1252(c);
    // The low byte goes first: the euro sign, 0x20AC, becomes AC 20. Every code point made here
    // fits one 16-bit unit, so surrogate pairs are not needed.
    bytes += {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
  }
  return bytes;
}

// UTF-8 from Windows-1252 text.
std::string Utf8From1252(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    unsigned code = CodePointOf1252(c);
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      // Two bytes for 0x80 to 0x7FF: 0xFC gives 0xC0 | 3 = C3, then 0x80 | 0x3C = BC.
      bytes += {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    } else {
      // Three bytes for the rest: 0x20AC gives E2 82 AC.
      bytes += {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                static_cast<char>(0x80 | (code & 0x3F))};
    }
  }
  return bytes;
}

// The four scripts differ only in their bytes. The expected texts stay the Windows-1252 originals
// in every case, so a wrong guess at the encoding shows as a changed letter.
TEST(ActionsQuestionE2E, AScriptInAnyEncodingShowsTheSameTexts) {
  // In Windows-1252: accents, the euro sign, typographic quotes and a dash.
  const std::string question =
      "W\xE4hlen Sie \x84"
      "B\xFC"
      "cher\x93 \x96 f\xFCr 5 \x80?";
  // The literal is split because a hex escape takes in every hex digit that follows it: unsplit,
  // the "be" of "bersicht" would become part of \xDC.
  const std::string title =
      "Quellon \xDC"
      "bersicht";
  const std::string script =
      "[PelmoraMain]\r\nFirstAction=Ask\r\n"
      "[PelmoraActionsList]\r\nA=Ask\r\n"
      "[PelmoraAction_Ask]\r\nType=YesNoQuestion\r\nName=Ask\r\nQuestion=Q\r\nTitle=T\r\n"
      "ActionIfYes=Exit\r\nActionIfNo=Exit\r\n"
      "[Strings_All]\r\nQ=" +
      question + "\r\nT=" + title + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"Windows-1252", script},
      {"UTF-8 without a mark", Utf8From1252(script)},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + Utf8From1252(script)},
      {"UTF-16 with its mark", Utf16From1252(script)},
  };
  int n = 0;
  for (const Case& c : cases) {
    Medium medium("encoding " + std::to_string(n++));
    medium.WriteFile("Pelmora.ini", c.bytes);
    Rig::Process program(medium.Exe, medium.Dir());
    HWND box = Rig::WaitForMessageBox(program.Pid());
    ASSERT_NE(box, nullptr) << c.what;
    const Rig::MessageBoxView view = Rig::ReadMessageBox(box);
    EXPECT_EQ(view.Text, question) << c.what;
    EXPECT_EQ(view.Caption, title) << c.what;
    // Either button would do, since both answers lead to Exit in this script.
    Rig::PressButton(box, "No");
    DWORD code = 99;
    ASSERT_TRUE(program.WaitExit(ExitWait, &code)) << c.what;
    EXPECT_EQ(code, 0u) << c.what;
  }
}

}  // namespace
