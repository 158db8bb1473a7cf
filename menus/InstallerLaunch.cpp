// Starting an installer entry's program: the process runner with the same
// waiting loop as every other start, with the caller choosing whether to
// wait for the program's exit or only until it is ready for input.
#include "actions/ThreadExec.h"
#include "menus/InstallerGroups.h"

void TInstallerExe::Execute(bool Wait) { RunProgram(ExePath, ExeParams, ShowNormal, Wait); }
