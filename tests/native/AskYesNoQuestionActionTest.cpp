// "YesNoQuestion": texts from the string pool at load time, the message box
// and its owner, and the answer picking the next action.
#include "actions/QuestionActions.h"
#include "tests/native/SpineFixture.h"

namespace {

// Loads one question action from ini text and runs it against the headless message box, which
// records each call and supplies the answer.
class AskYesNoQuestionActionTest : public SpineTest {
 protected:
  // The section text is placed right behind the action's own keys and before the next section
  // header, so it must consist of whole lines and end in a newline. The same goes for the lines of
  // the string pool.
  static TAskYesNoQuestionAction& Load(const std::string& section, const std::string& strings) {
    LoadAll("[PelmoraActionsList]\nA=Ask\n[PelmoraAction_Ask]\nType=YesNoQuestion\nName=Ask\n" + section +
            "[Strings_All]\n" + strings);
    auto* action = dynamic_cast<TAskYesNoQuestionAction*>(TPelmoraActionRepository::Instance()->FindByName("Ask"));
    // Thrown rather than asserted: gtest's fatal assertions work only in functions returning void,
    // and this one has to return a reference to a real action.
    if (!action) throw std::runtime_error("\"YesNoQuestion\" did not create a TAskYesNoQuestionAction");
    return *action;
  }
};

// Only the Yes answer may lead to ActionIfYes. Every other result, including 0 for a box that
// could not be shown, has to take the ActionIfNo path.
TEST_F(AskYesNoQuestionActionTest, TheAnswerPicksTheNextAction) {
  struct Case {
    const char* what;
    int answer;
    const char* next;
  };
  const Case cases[] = {
      {"Yes (IDYES)", MessageBoxResult::Yes, "Install"},
      {"No (IDNO)", MessageBoxResult::No, "Skip"},
      {"closed with Esc (Wine gives IDCANCEL)", MessageBoxResult::Cancel, "Skip"},
      {"the box could not be shown (0)", 0, "Skip"},
      {"OK is not Yes", MessageBoxResult::Ok, "Skip"},
  };
  for (const Case& c : cases) {
    Restart();
    TAskYesNoQuestionAction& action = Load("Question=AskInstall\nTitle=Caption\nActionIfYes=Install\nActionIfNo=Skip\n",
                                           "AskInstall=Install the viewer now?\nCaption=Quellon Setup\n");
    Headless::OnMessageBox = [&](const Headless::MessageBoxCall&) { return c.answer; };
    // Starts as the action's own name, which is neither "Install" nor "Skip", so the check below
    // passes only if Execute has replaced it.
    std::string next = action.Name;
    action.Execute(next);
    EXPECT_EQ(next, c.next) << c.what;
    // Must be an ASSERT, since the next line takes the first element. It also shows that the
    // question is asked exactly once.
    ASSERT_EQ(Headless::MessageBoxes().size(), 1u) << c.what;
    const Headless::MessageBoxCall& box = Headless::MessageBoxes()[0];
    EXPECT_EQ(box.Text, "Install the viewer now?") << c.what;
    EXPECT_EQ(box.Caption, "Quellon Setup") << c.what;
    // 36 is 4 for the Yes/No buttons plus 32 for the question icon; any further flag would change
    // the sum.
    EXPECT_EQ(box.Style, 36u) << c.what << ": Yes/No buttons and the question icon, nothing else";
    EXPECT_EQ(box.Owner, Application->Handle()) << c.what;
    // Needed beside the comparison above, which would also hold if both handles were null.
    EXPECT_NE(box.Owner, nullptr) << c.what;
  }
}

TEST_F(AskYesNoQuestionActionTest, QuestionAndTitleAreStringNamesLookedUpOnceAtLoad) {
  struct Case {
    const char* what;
    const char* section;
    const char* strings;
    const char* text;
    const char* caption;
  };
  const Case cases[] = {
      {"names found in any letter case", "Question=askinstall\nTitle=CAPTION\n", "AskInstall=Q?\nCaption=T\n", "Q?",
       "T"},
      {"a title name the pool lacks: an empty title, not a default", "Question=AskInstall\nTitle=Missing\n",
       "AskInstall=Q?\n", "Q?", ""},
      {"no Title key: empty title", "Question=AskInstall\n", "AskInstall=Q?\n", "Q?", ""},
      {"literal text instead of a name: no question text", "Question=Install now?\nTitle=Caption\n", "Caption=T\n", "",
       "T"},
      {"a literal text that happens to be a name", "Question=Install now?\n", "Install now?=Really install?\n",
       "Really install?", ""},
  };
  for (const Case& c : cases) {
    Restart();
    TAskYesNoQuestionAction& action = Load(c.section, c.strings);
    // Checked before Execute runs, so the names must already have been replaced by their texts
    // during loading.
    EXPECT_EQ(action.Question, c.text) << c.what;
    EXPECT_EQ(action.Title, c.caption) << c.what;
    std::string next;
    // No answer is queued here and none is needed: neither ActionIfYes nor ActionIfNo is in the
    // section, so the next name is empty either way.
    action.Execute(next);
    ASSERT_EQ(Headless::MessageBoxes().size(), 1u) << c.what;
    EXPECT_EQ(Headless::MessageBoxes()[0].Text, c.text) << c.what;
    EXPECT_EQ(Headless::MessageBoxes()[0].Caption, c.caption) << c.what;
    EXPECT_EQ(next, "") << c.what << ": missing ActionIfNo gives the empty name";
  }
}

TEST_F(AskYesNoQuestionActionTest, TextsAreNotLookedUpAgainWhenThePoolChanges) {
  TAskYesNoQuestionAction& action =
      Load("Question=Ask\nTitle=Caption\nActionIfYes=Y\nActionIfNo=N\n", "Ask=First?\nCaption=One\n");
  // The pool gets new texts under the same names after the action has loaded. If Execute looked
  // them up again, the box would show "Second?" and "Two".
  TStringPool::Instance()->LoadFromIni(TMemIniFile("[Strings_All]\nAsk=Second?\nCaption=Two\n"));
  Headless::QueueMessageBoxAnswer(MessageBoxResult::Yes);
  std::string next;
  action.Execute(next);
  EXPECT_EQ(next, "Y");
  // at() throws when no box was shown, so the test fails there instead of reading past the end of
  // an empty list.
  EXPECT_EQ(Headless::MessageBoxes().at(0).Text, "First?");
  EXPECT_EQ(Headless::MessageBoxes().at(0).Caption, "One");
}

}  // namespace
