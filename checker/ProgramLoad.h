#pragma once
// What the menu program makes of a medium's script when it starts: the
// actions it loads, in their order, and the one it runs first, by its own
// loading on the load-only machine. Tools that need to know ask this
// rather than reading the script a second way.
#include <string>
#include <vector>

struct TMediumInput;

// The word an action of no registered kind is listed under: the program
// loads it, and running it ends the run.
extern const char PlainActionType[];

struct TLoadedAction {
  std::string Name;  // in the program's code page, as the run controller finds it
  std::string Type;  // the type word as registered, or PlainActionType
};

struct TProgramLoad {
  bool Loaded = false;
  std::string Error;  // when not loaded: the program's own message
  std::vector<TLoadedAction> Actions;
  std::string FirstAction;
};

// A text of the program's code page (the load-only machine's fixed
// Windows-1252) in UTF-8, as tools and terminals read it.
std::string Utf8OfAnsi(const std::string& text);

// Loads the medium's script as the program does, with the pictures its
// groups name read from the medium (a missing one fails the load, as it
// does on the medium), on a true-colour screen.
TProgramLoad LoadAsTheProgram(const TMediumInput& input);
