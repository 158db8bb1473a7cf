#include "actions/ExecuteProgramActions.h"

#include "actions/ThreadExec.h"

namespace {
constexpr TScriptKey ExecuteProgramKeys[] = {
    {"ExePath", TKeyRole::Program, 0},
    {"ExeParameters", TKeyRole::Text, 0},
    {"ActionAfter", TKeyRole::NextAction, 0},
};
}  // namespace

const TScriptKeys TExecuteProgramAction::Keys = KeyTable(ExecuteProgramKeys, &TPelmoraAction::Keys);

PELMORA_REGISTER_ACTION(PELMORA_REGISTER_ORDER_EXECUTE_PROGRAM, TExecuteProgramAction, "ExecuteProgram",
                        TExecuteProgramAction::Keys);

TExecuteProgramAction::~TExecuteProgramAction() = default;

void TExecuteProgramAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  ExePath = section.Values(ExecuteProgramKeys[ExePathKey].Name);
  ExeParameters = section.Values(ExecuteProgramKeys[ExeParametersKey].Name);
  ActionAfter = section.Values(ExecuteProgramKeys[ActionAfterKey].Name);
}

void TExecuteProgramAction::Execute(std::string& nextAction) {
  // Neither a failed start nor the exit code changes the way on: a missing
  // program is no reason to stop the menu.
  ExecuteAndWait(ExePath, ExeParameters, ShowNormal);
  nextAction = ActionAfter;
}
