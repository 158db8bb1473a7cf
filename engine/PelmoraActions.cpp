#include "engine/PelmoraActions.h"

#include "engine/LoadLimits.h"

namespace {
const char ActionsListSection[] = "PelmoraActionsList";
const char ActionSectionPrefix[] = "PelmoraAction_";
const char TypeKey[] = "Type";
const char NameKey[] = "Name";
const char ExitActionName[] = "Exit";

TPelmoraActionRepository* TheRepository = nullptr;
}  // namespace

TPelmoraAction::~TPelmoraAction() = default;

void TPelmoraAction::Execute(std::string& nextAction) { nextAction = ExitActionName; }

void TPelmoraAction::LoadFromSection(const TSectionValues& section) { Name = section.Values(NameKey); }

TPelmoraActionRepository* TPelmoraActionRepository::Instance() {
  if (!TheRepository) TheRepository = new TPelmoraActionRepository();
  return TheRepository;
}

void TPelmoraActionRepository::FreeInstance() {
  delete TheRepository;
  TheRepository = nullptr;
}

void TPelmoraActionRepository::RegisterActionClass(TPelmoraActionClass actionClass, const std::string& typeWord) {
  for (TActionClassEntry& entry : ActionClasses) {
    if (AnsiSameText(entry.TypeWord, typeWord)) {
      // The entry keeps the type word as first registered.
      entry.ActionClass = actionClass;
      return;
    }
  }
  ActionClasses.push_back(TActionClassEntry{typeWord, actionClass});
}

TPelmoraActionClass TPelmoraActionRepository::FindActionClass(const std::string& typeWord) const {
  for (const TActionClassEntry& entry : ActionClasses)
    if (AnsiSameText(entry.TypeWord, typeWord)) return entry.ActionClass;
  return nullptr;
}

void TPelmoraActionRepository::AddAction(std::unique_ptr<TPelmoraAction> action) {
  Actions.push_back(std::move(action));
}

void TPelmoraActionRepository::LoadFromIni(const TMemIniFile& ini) {
  TSectionValues list;
  ini.ReadSectionValues(ActionsListSection, list);
  TSectionCache sections(ini);
  const int count = list.Count();
  for (int i = 0; i < count; ++i) {
    // Repeated names all take the value of their first line.
    const std::string value = list.Values(list.Names(i));
    const TSectionValues& section = sections.Read(ActionSectionPrefix + value);
    TLoadBudget::Spend(1, "action", value);
    TPelmoraActionClass actionClass = FindActionClass(section.Values(TypeKey));
    std::unique_ptr<TPelmoraAction> action = actionClass ? actionClass() : CreateAction<TPelmoraAction>();
    // An error here leaves the actions loaded so far in place and stops.
    action->LoadFromSection(section);
    AddAction(std::move(action));
  }
}

TPelmoraAction* TPelmoraActionRepository::FindByName(const std::string& name) const {
  for (const auto& action : Actions)
    if (action->Name == name) return action.get();
  return nullptr;
}
