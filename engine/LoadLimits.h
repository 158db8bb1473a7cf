#pragma once
// What a configuration file may make the program build. A real medium needs
// a few dozen actions and installers; the limits only keep a mistyped count
// or a file made to hurt from keeping the program loading for hours or
// taking all memory: a 1.5 KB file whose group list names one group of
// 10,000 entries three hundred times would otherwise build three million
// entries.
#include <string>

// The most entries one group, or groups one dialog, may list ("Count",
// "GroupCount").
constexpr int MaxListCount = 10000;
// The most actions, installer entries and menu rows that loading may create
// in all.
constexpr int MaxLoadedItems = 200000;

// Counts what loading creates against MaxLoadedItems. The run controller
// starts every load with Reset; each loader spends before it builds, so an
// oversized file fails fast instead of after the damage.
class TLoadBudget {
 public:
  static void Reset();
  // Adds count items; raises EConfigError naming what and its name in
  // quotes (action "Menu") when the total would pass MaxLoadedItems.
  // Negative counts spend nothing.
  static void Spend(int count, const char* what, const std::string& name);
  static int Spent();
};
