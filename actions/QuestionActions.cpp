#include "actions/QuestionActions.h"

#include "engine/StringPool.h"
#include "platform/Application.h"

namespace {
const char QuestionKey[] = "Question";
const char TitleKey[] = "Title";
const char ActionIfYesKey[] = "ActionIfYes";
const char ActionIfNoKey[] = "ActionIfNo";
}  // namespace

PELMORA_REGISTER_ACTION(PELMORA_REGISTER_ORDER_QUESTIONS, TAskYesNoQuestionAction, "YesNoQuestion");

void TAskQuestionAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  Question = TStringPool::Instance()->GetString(section.Values(QuestionKey));
  Title = TStringPool::Instance()->GetString(section.Values(TitleKey));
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
  TAskQuestionAction::LoadFromSection(section);
  ActionIfYes = section.Values(ActionIfYesKey);
  ActionIfNo = section.Values(ActionIfNoKey);
}

uint32_t TAskYesNoQuestionAction::GetMessageBoxFlags() {
  return MessageBoxStyle::YesNo | MessageBoxStyle::IconQuestion;
}

void TAskYesNoQuestionAction::AnswerToNextAction(int answer, std::string& nextAction) {
  nextAction = answer == MessageBoxResult::Yes ? ActionIfYes : ActionIfNo;
}
