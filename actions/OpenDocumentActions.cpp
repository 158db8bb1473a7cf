#include "actions/OpenDocumentActions.h"

#include "actions/OpenDocumentRunner.h"

namespace {
constexpr TScriptKey OpenDocumentKeys[] = {
    {"Document", TKeyRole::Document, 0},
    {"ActionAfter", TKeyRole::NextAction, 0},
};
}  // namespace

const TScriptKeys TOpenDocumentAction::Keys = KeyTable(OpenDocumentKeys, &TPelmoraAction::Keys);

PELMORA_REGISTER_ACTION(PELMORA_REGISTER_ORDER_OPEN_DOCUMENT, TOpenDocumentAction, "OpenDocument",
                        TOpenDocumentAction::Keys);

TOpenDocumentAction::~TOpenDocumentAction() = default;

void TOpenDocumentAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  Document = section.Values(OpenDocumentKeys[DocumentKey].Name);
  ActionAfter = section.Values(OpenDocumentKeys[ActionAfterKey].Name);
}

void TOpenDocumentAction::Execute(std::string& nextAction) {
  // As for a program: nothing opened, a refused address, the reader's exit
  // code, none of it changes the way on.
  OpenDocument(Document, true);
  nextAction = ActionAfter;
}
