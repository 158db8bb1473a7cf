// A test-only action kind for a build of Pelmora (testprog_pelmora_launch):
// "TestLaunchInstaller" starts one installer entry the way the install
// dialogs do, so the end-to-end tests can start a program without waiting
// for its exit, as a dialog that stays open does.
//   ExePath, ExeParams   the entry's program and parameters (literal)
//   Wait                 "True": wait for the exit; else only until idle
//   Next                 the action that follows
#include "engine/PelmoraActions.h"
#include "menus/InstallerGroups.h"

namespace {

constexpr TScriptKey LaunchKeys[] = {
    {"ExePath", TKeyRole::Program, 0},
    {"ExeParams", TKeyRole::Text, 0},
    {"Wait", TKeyRole::Flag, 0},
    {"Next", TKeyRole::NextAction, 0},
};
const TScriptKeys LaunchKeyTable = KeyTable(LaunchKeys, &TPelmoraAction::Keys);

class TTestLaunchInstallerAction : public TPelmoraAction {
 public:
  void LoadFromSection(const TSectionValues& section) override {
    TPelmoraAction::LoadFromSection(section);
    ExePath = section.Values(LaunchKeys[0].Name);
    ExeParams = section.Values(LaunchKeys[1].Name);
    Wait = section.Values(LaunchKeys[2].Name) == FlagOnText;
    Next = section.Values(LaunchKeys[3].Name);
  }
  void Execute(std::string& nextAction) override {
    TInstallerExe("Test", ExePath, ExeParams).Execute(Wait);
    nextAction = Next;
  }

 private:
  std::string ExePath;
  std::string ExeParams;
  bool Wait = false;
  std::string Next;
};

}  // namespace

PELMORA_REGISTER_ACTION(3101, TTestLaunchInstallerAction, "TestLaunchInstaller", LaunchKeyTable);
