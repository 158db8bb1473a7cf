// Action kinds that only the test build of Pelmora knows. They let the
// end-to-end tests see what the program did: which action ran, in which
// folder, and what happens when an action cannot be built.
#include <windows.h>
#undef MessageBox

#include "engine/PelmoraActions.h"
#include "platform/Platform.h"

namespace {

// The keys of the kinds below.
constexpr TScriptKey MessageKeys[] = {
    {"Text", TKeyRole::Text, 0},
    {"ShowCurrentDir", TKeyRole::Flag, 0},
    {"Next", TKeyRole::NextAction, 0},
};
const TScriptKeys MessageKeyTable = KeyTable(MessageKeys, &TPelmoraAction::Keys);
constexpr TScriptKey LoadLibraryKeys[] = {{"Library", TKeyRole::Text, 0}};
const TScriptKeys LoadLibraryKeyTable = KeyTable(LoadLibraryKeys, &TPelmoraAction::Keys);

// Shows a box captioned "TestMessage" with "Text" (and the current folder
// when "ShowCurrentDir" is "True"), then goes on with "Next".
class TTestMessageAction : public TPelmoraAction {
 public:
  void LoadFromSection(const TSectionValues& section) override {
    TPelmoraAction::LoadFromSection(section);
    Text = section.Values(MessageKeys[0].Name);
    ShowCurrentDir = section.Values(MessageKeys[1].Name) == FlagOnText;
    Next = section.Values(MessageKeys[2].Name);
  }
  void Execute(std::string& nextAction) override {
    std::string text = Text;
    if (ShowCurrentDir) text += " " + Platform::GetCurrentDir();
    Platform::MessageBox(Application->Handle(), text, "TestMessage", MessageBoxStyle::Ok);
    nextAction = Next;
  }

 private:
  std::string Text;
  bool ShowCurrentDir = false;
  std::string Next;
};

// Fails while loading, as an install dialog that cannot build its window.
class TTestFailOnLoadAction : public TPelmoraAction {
 public:
  void LoadFromSection(const TSectionValues& section) override {
    TPelmoraAction::LoadFromSection(section);
    throw EOSError("Cannot build the test dialog " + Name);
  }
};

// Loads the DLL named by "Library" by its bare name, as Windows loads the
// DLLs a system library asks for late, and says whether that found one:
// "loaded" or "not loaded".
class TTestLoadLibraryAction : public TPelmoraAction {
 public:
  void LoadFromSection(const TSectionValues& section) override {
    TPelmoraAction::LoadFromSection(section);
    Library = section.Values(LoadLibraryKeys[0].Name);
  }
  void Execute(std::string& nextAction) override {
    HMODULE module = LoadLibraryA(Library.c_str());
    Platform::MessageBox(Application->Handle(), module ? "loaded" : "not loaded", "TestLoadLibrary",
                         MessageBoxStyle::Ok);
    if (module) FreeLibrary(module);
    nextAction = "Exit";
  }

 private:
  std::string Library;
};

}  // namespace

PELMORA_REGISTER_ACTION(3001, TTestMessageAction, "TestMessage", MessageKeyTable);
PELMORA_REGISTER_ACTION(3002, TTestFailOnLoadAction, "TestFailOnLoad", TPelmoraAction::Keys);
PELMORA_REGISTER_ACTION(3003, TTestLoadLibraryAction, "TestLoadLibrary", LoadLibraryKeyTable);
