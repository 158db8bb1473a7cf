#include "engine/PelmoraActions.h"

#include "engine/LoadLimits.h"

const char ExitActionName[] = "Exit";
const char TPelmoraActionRepository::ListSection[] = "PelmoraActionsList";
const char TPelmoraActionRepository::SectionPrefix[] = "PelmoraAction_";

namespace {
constexpr TScriptKey ActionKeys[] = {
    {"Type", TKeyRole::Kind, 0},
    {"Name", TKeyRole::ItemName, 0},
};

// Null before any constructor runs, so registration objects in other modules can call Instance
// during start-up.
TPelmoraActionRepository* TheRepository = nullptr;
}  // namespace

const TScriptKeys TPelmoraAction::Keys = KeyTable(ActionKeys, nullptr);

TPelmoraAction::~TPelmoraAction() = default;

void TPelmoraAction::Execute(std::string& nextAction) { nextAction = ExitActionName; }

void TPelmoraAction::LoadFromSection(const TSectionValues& section) { Name = section.Values(ActionKeys[NameKey].Name); }

TPelmoraActionRepository* TPelmoraActionRepository::Instance() {
  if (!TheRepository) TheRepository = new TPelmoraActionRepository();
  return TheRepository;
}

// Pointers from FindByName dangle afterwards, and a later Instance call starts with no registered
// classes.
void TPelmoraActionRepository::FreeInstance() {
  delete TheRepository;
  TheRepository = nullptr;
}

std::vector<TPelmoraActionRepository::TActionClassEntry>& TPelmoraActionRepository::ActionClasses() {
  // Made by the first registration, while the program starts: a static
  // object of this file could be constructed after the kinds' modules had
  // registered, and would then forget them. It lasts as long as the
  // process, like the classes and key tables its entries point to:
  // destroying it at exit would free nothing that matters and only add
  // code to the menu program.
  static std::vector<TActionClassEntry>* classes = new std::vector<TActionClassEntry>();
  return *classes;
}

void TPelmoraActionRepository::RegisterActionClass(TPelmoraActionClass actionClass, const std::string& typeWord,
                                                   const TScriptKeys& keys) {
  for (TActionClassEntry& entry : ActionClasses()) {
    if (AnsiSameText(entry.TypeWord, typeWord)) {
      // The entry keeps the type word as first registered.
      entry.ActionClass = actionClass;
      entry.Keys = &keys;
      return;
    }
  }
  ActionClasses().push_back(TActionClassEntry{typeWord, actionClass, &keys});
}

TPelmoraActionClass TPelmoraActionRepository::FindActionClass(const std::string& typeWord) const {
  for (const TActionClassEntry& entry : ActionClasses())
    if (AnsiSameText(entry.TypeWord, typeWord)) return entry.ActionClass;
  return nullptr;
}

void TPelmoraActionRepository::AddAction(std::unique_ptr<TPelmoraAction> action) {
  Actions.push_back(std::move(action));
}

void TPelmoraActionRepository::LoadFromIni(const TMemIniFile& ini) {
  TSectionValues list;
  ini.ReadSectionValues(ListSection, list);
  TSectionCache sections(ini);
  const int count = list.Count();
  for (int i = 0; i < count; ++i) {
    // Repeated names all take the value of their first line.
    const std::string value = list.Values(list.Names(i));
    // For the lines "A=x" and "A=y" both passes read PelmoraAction_x and create two separate
    // actions.
    const TSectionValues& section = sections.Read(SectionPrefix + value);
    TLoadBudget::Spend(1, "action", value);
    TPelmoraActionClass actionClass = FindActionClass(section.Values(ActionKeys[TPelmoraAction::TypeKey].Name));
    std::unique_ptr<TPelmoraAction> action = actionClass ? actionClass() : CreateAction<TPelmoraAction>();
    // An error here leaves the actions loaded so far in place and stops.
    action->LoadFromSection(section);
    AddAction(std::move(action));
  }
}

// Of several actions with one name, the earliest loaded is found.
TPelmoraAction* TPelmoraActionRepository::FindByName(const std::string& name) const {
  for (const auto& action : Actions)
    if (action->Name == name) return action.get();
  return nullptr;
}
