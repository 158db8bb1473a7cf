#pragma once
// The action model: every step of the script is an action of a registered
// kind, created from its type word and loaded from its own section.
//
// How it works: each action kind's module registers its class under a type
// word while the program starts (a static TActionClassRegistration object).
// LoadFromIni then walks "PelmoraActionsList", creates an action of the
// registered class for each line (a plain TPelmoraAction for an unknown
// word) and lets it load from "PelmoraAction_<value>". The run controller
// finds actions by their exact, case-sensitive Name.
#include <memory>
#include <string>
#include <vector>

#include "engine/IniFiles.h"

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
  // Frees the repository with all its actions (at program end).
  static void FreeInstance();

  void RegisterActionClass(TPelmoraActionClass actionClass, const std::string& typeWord);
  // The class registered for the type word (any letter case), or null.
  TPelmoraActionClass FindActionClass(const std::string& typeWord) const;
  void AddAction(std::unique_ptr<TPelmoraAction> action);
  void LoadFromIni(const TMemIniFile& ini);
  // The first action whose Name equals name exactly, or null.
  TPelmoraAction* FindByName(const std::string& name) const;

  struct TActionClassEntry {
    std::string TypeWord;
    TPelmoraActionClass ActionClass;
  };
  std::vector<std::unique_ptr<TPelmoraAction>> Actions;
  std::vector<TActionClassEntry> ActionClasses;

 private:
  TPelmoraActionRepository() = default;
};

// Registers an action class while the program starts. The order in which
// modules register is fixed by their ordinal, not by link order, so the type
// words always stand in the same order in the registry.
class TActionClassRegistration {
 public:
  TActionClassRegistration(TPelmoraActionClass actionClass, const char* typeWord) {
    TPelmoraActionRepository::Instance()->RegisterActionClass(actionClass, typeWord);
  }
};

// Registration ordinals of the built-in kinds (lower registers first).
#define PELMORA_REGISTER_ORDER_DETECT_PROGRAM 2001
#define PELMORA_REGISTER_ORDER_EXECUTE_PROGRAM 2002
#define PELMORA_REGISTER_ORDER_QUESTIONS 2003
#define PELMORA_REGISTER_ORDER_INSTALL_DIALOGS 2004

// Declares the static object that registers a class at start-up.
#define PELMORA_REGISTER_ACTION(Order, Class, TypeWord) \
  static TActionClassRegistration Class##Registration   \
      __attribute__((init_priority(Order))) (&CreateAction<Class>, TypeWord)
