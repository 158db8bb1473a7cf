#pragma once
// The action model: every step of the script is an action of a registered
// kind, created from its type word and loaded from its own section.
//
// How it works: each action kind's module registers its class under a type
// word, with the table of the keys its sections hold, while the program
// starts (a static TActionClassRegistration object). LoadFromIni then walks
// "PelmoraActionsList", creates an action of the registered class for each
// line (a plain TPelmoraAction for an unknown word) and lets it load from
// "PelmoraAction_<value>". The run controller finds actions by their exact,
// case-sensitive Name.
#include <memory>
#include <string>
#include <vector>

#include "engine/IniFiles.h"
#include "engine/ScriptKeys.h"

// The action name that ends the run.
extern const char ExitActionName[];

class TPelmoraAction {
 public:
  TPelmoraAction() = default;
  // Defined out of the class (as the destructors of the action kinds): an
  // inline one would be emitted in every file that needs the class.
  virtual ~TPelmoraAction();
  TPelmoraAction(const TPelmoraAction&) = delete;
  TPelmoraAction& operator=(const TPelmoraAction&) = delete;

  // Performs the action and sets the name of the next one; on entry
  // nextAction holds this action's name. The base ends the run.
  virtual void Execute(std::string& nextAction);
  // Reads the action's settings; every derived class calls its base first.
  virtual void LoadFromSection(const TSectionValues& section);

  // The keys every action section holds (places in Keys): its type word and
  // its name.
  enum : uint8_t { TypeKey, NameKey };
  static const TScriptKeys Keys;

  std::string Name;
};

// An action class: creates a new, empty action of one class (the virtual
// constructor).
using TPelmoraActionClass = std::unique_ptr<TPelmoraAction> (*)();

// Internal: each kind's module alone registers it.
namespace {
template <class T>
std::unique_ptr<TPelmoraAction> CreateAction() {
  return std::unique_ptr<TPelmoraAction>(new T());
}
}  // namespace

class TPelmoraActionRepository {
 public:
  static TPelmoraActionRepository* Instance();
  // Frees the repository with all its actions. The registered classes
  // stay: the kinds' modules register them once, as the program starts,
  // and every later load needs them.
  static void FreeInstance();

  // Binds the type word (any letter case) to the class and the keys its
  // sections hold; a word registered before keeps its first spelling.
  void RegisterActionClass(TPelmoraActionClass actionClass, const std::string& typeWord, const TScriptKeys& keys);
  // The class registered for the type word (any letter case), or null.
  TPelmoraActionClass FindActionClass(const std::string& typeWord) const;
  void AddAction(std::unique_ptr<TPelmoraAction> action);
  void LoadFromIni(const TMemIniFile& ini);
  // The first action whose Name equals name exactly, or null.
  TPelmoraAction* FindByName(const std::string& name) const;

  struct TActionClassEntry {
    std::string TypeWord;
    TPelmoraActionClass ActionClass;
    const TScriptKeys* Keys;
  };
  std::vector<std::unique_ptr<TPelmoraAction>> Actions;
  // The registry of classes, in registration order. Not a field: it outlives
  // the repository object, which goes with the actions loaded.
  static std::vector<TActionClassEntry>& ActionClasses();

  // The section whose lines name the actions' sections, and what comes
  // before each line's value in the name of its section.
  static const char ListSection[];
  static const char SectionPrefix[];

 private:
  TPelmoraActionRepository() = default;
};

// Registers an action class while the program starts. The order in which
// modules register is fixed by their ordinal, not by link order, so the type
// words always stand in the same order in the registry.
class TActionClassRegistration {
 public:
  TActionClassRegistration(TPelmoraActionClass actionClass, const char* typeWord, const TScriptKeys& keys) {
    TPelmoraActionRepository::Instance()->RegisterActionClass(actionClass, typeWord, keys);
  }
};

// Registration ordinals of the built-in kinds (lower registers first).
#define PELMORA_REGISTER_ORDER_DETECT_PROGRAM 2001
#define PELMORA_REGISTER_ORDER_EXECUTE_PROGRAM 2002
#define PELMORA_REGISTER_ORDER_QUESTIONS 2003
#define PELMORA_REGISTER_ORDER_INSTALL_DIALOGS 2004
#define PELMORA_REGISTER_ORDER_OPEN_DOCUMENT 2005

// Declares the static object that registers a class at start-up, with the
// table of the keys its sections hold (Keys: a TScriptKeys whose Base chain
// ends in TPelmoraAction::Keys).
#define PELMORA_REGISTER_ACTION(Order, Class, TypeWord, Keys) \
  static TActionClassRegistration Class##Registration         \
      __attribute__((init_priority(Order))) (&CreateAction<Class>, TypeWord, Keys)
