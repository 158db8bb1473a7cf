#pragma once
// "OpenDocument": opens a document or a web or mail address with the
// program Windows associates with it, waits for that program when Windows
// hands it back, and always goes on with ActionAfter.
#include <string>

#include "engine/PelmoraActions.h"

class TOpenDocumentAction : public TPelmoraAction {
 public:
  ~TOpenDocumentAction() override;
  void Execute(std::string& nextAction) override;
  void LoadFromSection(const TSectionValues& section) override;

  // Both used literally: no string pool, no expansion.
  std::string Document;
  std::string ActionAfter;

  // The keys of its section besides those of every action (places in Keys).
  enum : uint8_t { DocumentKey, ActionAfterKey };
  static const TScriptKeys Keys;
};
