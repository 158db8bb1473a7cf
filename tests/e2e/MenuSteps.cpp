/*
 * Waits in two stages, for the menu's window and then for the caller's condition on it, and at the
 * end of a test checks the program's exit code.
 */
#include "tests/e2e/MenuSteps.h"

#include <gtest/gtest.h>

#include "tests/e2e/ActionsE2E.h"

namespace MenuSteps {

HWND WaitForMenu(const Rig::Process& program, const char* title, const std::string& readiness,
                 const std::function<bool(HWND menu)>& ready, Rig::Here at) {
  HWND menu = Rig::WaitForWindow(program.Pid(), nullptr, title, Rig::DefaultWait, at);
  if (!menu) return nullptr;
  // The menu is returned even if ready never held in time, so a non-null result alone does not
  // prove readiness.
  Rig::WaitUntil(
      readiness, [&] { return ready(menu); }, Rig::DefaultWait, at);
  return menu;
}

void ExpectEndsWithZero(Rig::Process& program, Rig::Here at) {
  DWORD code = 99;
  if (!program.WaitExit(ActionsE2E::ExitWait, &code))
    ADD_FAILURE_AT(at.File, at.Line) << "Pelmora did not end\n" << Rig::DescribeScreen();
  else if (code != 0)
    ADD_FAILURE_AT(at.File, at.Line) << "Pelmora ended with " << code << " instead of 0";
}

}  // namespace MenuSteps
