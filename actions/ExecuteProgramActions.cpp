#include "actions/ExecuteProgramActions.h"

#include "actions/ThreadExec.h"

namespace {
const char ExePathKey[] = "ExePath";
const char ExeParametersKey[] = "ExeParameters";
const char ActionAfterKey[] = "ActionAfter";
}  // namespace

PELMORA_REGISTER_ACTION(PELMORA_REGISTER_ORDER_EXECUTE_PROGRAM, TExecuteProgramAction, "ExecuteProgram");

TExecuteProgramAction::~TExecuteProgramAction() = default;

void TExecuteProgramAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  ExePath = section.Values(ExePathKey);
  ExeParameters = section.Values(ExeParametersKey);
  ActionAfter = section.Values(ActionAfterKey);
}

void TExecuteProgramAction::Execute(std::string& nextAction) {
  // Neither a failed start nor the exit code changes the way on: a missing
  // program is no reason to stop the menu.
  ExecuteAndWait(ExePath, ExeParameters, ShowNormal);
  nextAction = ActionAfter;
}
