#pragma once
// Steps the end-to-end tests of both installation menus take: waiting for
// the menu until it is ready for a choice, and the program's end. Failures
// are reported at the test's line.
#include <functional>
#include <string>

#include "tests/rig/Rig.h"

namespace MenuSteps {

// Waits for the menu titled title and then until ready(menu) holds (what
// the menu sets up as it is shown: a checked row, lists at their first
// entries); null when the menu did not come.
HWND WaitForMenu(const Rig::Process& program, const char* title, const std::string& readiness,
                 const std::function<bool(HWND menu)>& ready, Rig::Here at = {});

// Waits for Pelmora's end and expects the exit code 0.
void ExpectEndsWithZero(Rig::Process& program, Rig::Here at = {});

}  // namespace MenuSteps
