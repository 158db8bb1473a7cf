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

class TTestLaunchInstallerAction : public TPelmoraAction {
 public:
  void LoadFromSection(const TSectionValues& section) override {
    TPelmoraAction::LoadFromSection(section);
    ExePath = section.Values("ExePath");
    ExeParams = section.Values("ExeParams");
    Wait = section.Values("Wait") == "True";
    Next = section.Values("Next");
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

PELMORA_REGISTER_ACTION(3101, TTestLaunchInstallerAction, "TestLaunchInstaller");
