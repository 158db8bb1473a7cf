#pragma once
// The run controller: finds and loads the configuration file beside the
// program, then runs the chain of actions from "FirstAction" until "Exit".
#include <memory>
#include <string>

#include "engine/IniFiles.h"
#include "engine/ScriptKeys.h"

class TPelmora {
 public:
  static TPelmora* Instance();
  static void FreeInstance();
  // Frees the controller and what a load made: the actions, the installer
  // groups and the string pool, in the reverse order of LoadScript (the
  // actions borrow groups and texts). The registered action kinds stay, so
  // another load can follow.
  static void FreeAll();

  // Opens the program's ".ini" file beside it, makes the program's folder
  // the current one and loads the script (LoadScript). Errors pass to the
  // caller.
  void LoadConfiguration();
  // Takes the opened script as Settings and loads the string pool (with
  // the fallback language the main section names), the installer groups
  // and the actions from it, in that order: the actions look up texts and
  // groups while they load. Then reads the first action. Errors pass to
  // the caller; what loaded before stays until FreeAll.
  void LoadScript(std::unique_ptr<TMemIniFile> script);
  // Runs the actions from NextAction until "Exit" or a name that finds no
  // action; an error inside an action ends the run silently.
  void Run();

  std::unique_ptr<TMemIniFile> Settings;
  std::string NextAction;

  // The section the run starts from, and its keys (places in Keys): the
  // first action and the fallback language of the texts.
  static const char MainSection[];
  enum : uint8_t { FirstActionKey, FallbackLanguageKey };
  static const TScriptKeys Keys;

 private:
  TPelmora();
};

// The program body of Pelmora: initializes the application object, loads
// and runs, reports errors and frees the singletons. Returns the exit code.
int PelmoraProgramBody();
