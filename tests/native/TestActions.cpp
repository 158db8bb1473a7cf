/*
 * Two action kinds for driving the action loop in tests: one logs its name on each run, then fails
 * or hands on the next action as its section says, and the other fails during loading.
 */
#include "tests/native/TestActions.h"

#include "platform/Exceptions.h"

namespace {
// These index RecordingKeys, so both lists must keep the same order.
enum { NextKey, FailKey, FailOnRunKey };
constexpr TScriptKey RecordingKeys[] = {
    {"Next", TKeyRole::NextAction, 0},
    {"Fail", TKeyRole::Text, 0},
    {"FailOnRun", TKeyRole::Integer, 0},
};
const TScriptKeys RecordingKeyTable = KeyTable(RecordingKeys, &TPelmoraAction::Keys);
}  // namespace

std::vector<std::string>& ExecutedActions() {
  static std::vector<std::string> executed;
  return executed;
}

void TRecordingAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  Next = section.Values(RecordingKeys[NextKey].Name);
  FailInExecute = section.Values(RecordingKeys[FailKey].Name) == "Execute";
  FailOnRun = StrToIntDef(section.Values(RecordingKeys[FailOnRunKey].Name), 0);
}

void TRecordingAction::Execute(std::string& nextAction) {
  ExecutedActions().push_back(Name);
  ++Runs;
  // The run is already logged and counted here, so a failing one still shows in the list. A
  // FailOnRun of 0 never matches, as Runs is at least 1.
  if (FailInExecute || Runs == FailOnRun) throw EOSError("action failed");
  nextAction = Next;
}

void TFailingLoadAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  throw EOSError("Cannot build the dialog of " + Name);
}

PELMORA_REGISTER_ACTION(3001, TRecordingAction, "TestRecord", RecordingKeyTable);
PELMORA_REGISTER_ACTION(3002, TFailingLoadAction, "TestFailOnLoad", TPelmoraAction::Keys);
