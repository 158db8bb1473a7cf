#pragma once
// Action kinds that only the native tests register: they record what ran
// and fail on demand.
#include <string>
#include <vector>

#include "engine/PelmoraActions.h"

// Every Execute of a TRecordingAction appends its Name here.
std::vector<std::string>& ExecutedActions();

// "Next" names the following action; "Fail" = "Execute" raises inside
// Execute; "FailOnRun" = n raises on the n-th Execute of this action.
class TRecordingAction : public TPelmoraAction {
 public:
  void LoadFromSection(const TSectionValues& section) override;
  void Execute(std::string& nextAction) override;
  std::string Next;
  bool FailInExecute = false;
  int FailOnRun = 0;
  int Runs = 0;
};

// Raises while loading, as an install dialog that cannot build its window.
class TFailingLoadAction : public TPelmoraAction {
 public:
  void LoadFromSection(const TSectionValues& section) override;
};
