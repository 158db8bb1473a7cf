#pragma once
// "ExecuteProgram": runs one program, waits for its exit, and always goes
// on with ActionAfter.
#include <string>

#include "engine/PelmoraActions.h"

class TExecuteProgramAction : public TPelmoraAction {
 public:
  ~TExecuteProgramAction() override;
  void Execute(std::string& nextAction) override;
  void LoadFromSection(const TSectionValues& section) override;

  // All three used literally: no string pool, no expansion.
  std::string ExePath;
  std::string ExeParameters;
  std::string ActionAfter;

  // The keys of its section besides those of every action (places in Keys).
  enum : uint8_t { ExePathKey, ExeParametersKey, ActionAfterKey };
  static const TScriptKeys Keys;
};
