#include "tests/native/TestActions.h"

#include "platform/Exceptions.h"

std::vector<std::string>& ExecutedActions() {
  static std::vector<std::string> executed;
  return executed;
}

void TRecordingAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  Next = section.Values("Next");
  FailInExecute = section.Values("Fail") == "Execute";
  FailOnRun = StrToIntDef(section.Values("FailOnRun"), 0);
}

void TRecordingAction::Execute(std::string& nextAction) {
  ExecutedActions().push_back(Name);
  ++Runs;
  if (FailInExecute || Runs == FailOnRun) throw EOSError("action failed");
  nextAction = Next;
}

void TFailingLoadAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  throw EOSError("Cannot build the dialog of " + Name);
}

PELMORA_REGISTER_ACTION(3001, TRecordingAction, "TestRecord");
PELMORA_REGISTER_ACTION(3002, TFailingLoadAction, "TestFailOnLoad");
