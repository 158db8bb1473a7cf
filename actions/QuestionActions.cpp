/*
 * Shows a message box and turns the button pressed into the name of the next action. The base
 * class's Execute fixes the sequence: it asks the subclass for the box's flags, shows the box,
 * then hands the answer back to the subclass. Loading runs from base to derived class, and the key
 * tables are chained the same way.
 */
#include "actions/QuestionActions.h"

#include "engine/StringPool.h"
#include "platform/Application.h"

namespace {
constexpr TScriptKey QuestionKeys[] = {
    {"Question", TKeyRole::StringName, 0},
    {"Title", TKeyRole::StringName, 0},
};
// Each table has its own enum starting at 0, so an index fits only its own table: TitleKey and
// ActionIfNoKey are both 1.
constexpr TScriptKey YesNoQuestionKeys[] = {
    {"ActionIfYes", TKeyRole::NextAction, 0},
    {"ActionIfNo", TKeyRole::NextAction, 0},
};
}  // namespace

const TScriptKeys TAskQuestionAction::Keys = KeyTable(QuestionKeys, &TPelmoraAction::Keys);
const TScriptKeys TAskYesNoQuestionAction::Keys = KeyTable(YesNoQuestionKeys, &TAskQuestionAction::Keys);

PELMORA_REGISTER_ACTION(PELMORA_REGISTER_ORDER_QUESTIONS, TAskYesNoQuestionAction, "YesNoQuestion",
                        TAskYesNoQuestionAction::Keys);

void TAskQuestionAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  Question = TStringPool::Instance()->GetString(section.Values(QuestionKeys[QuestionKey].Name));
  Title = TStringPool::Instance()->GetString(section.Values(QuestionKeys[TitleKey].Name));
}

void TAskQuestionAction::Execute(std::string& nextAction) {
  const uint32_t flags = GetMessageBoxFlags();
  // Empty texts stay texts: an empty caption gives an empty title bar, not
  // the system's default "Error".
  const int answer = Platform::MessageBox(Application->Handle(), Question, Title, flags);
  AnswerToNextAction(answer, nextAction);
}

TAskYesNoQuestionAction::~TAskYesNoQuestionAction() = default;

void TAskYesNoQuestionAction::LoadFromSection(const TSectionValues& section) {
  // The base call fills Question and Title, which the inherited Execute shows.
  TAskQuestionAction::LoadFromSection(section);
  ActionIfYes = section.Values(YesNoQuestionKeys[ActionIfYesKey].Name);
  ActionIfNo = section.Values(YesNoQuestionKeys[ActionIfNoKey].Name);
}

uint32_t TAskYesNoQuestionAction::GetMessageBoxFlags() {
  return MessageBoxStyle::YesNo | MessageBoxStyle::IconQuestion;
}

void TAskYesNoQuestionAction::AnswerToNextAction(int answer, std::string& nextAction) {
  // Only Yes is tested, so an unexpected result also takes the ActionIfNo branch.
  nextAction = answer == MessageBoxResult::Yes ? ActionIfYes : ActionIfNo;
}
