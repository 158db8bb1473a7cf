// The load is the program's own run controller on the load-only machine,
// set up as the load check sets it up (StartMachineWithMedium), but with no
// stand-in for a missing picture; afterwards the action repository holds
// what the program would run.
#include "checker/ProgramLoad.h"

#include <vector>

#include "checker/LoadCheck.h"
#include "checker/MediumFolder.h"
#include "checker/MediumInput.h"
#include "checker/MediumModel.h"
#include "engine/PelmoraActions.h"
#include "engine/PelmoraMain.h"
#include "platform/Application.h"
#include "platform/Text.h"
#include "platform/loadonly/LoadOnly.h"

const char PlainActionType[] = "-";

namespace {

// The type word of each loaded action, as the repository chose its class:
// the list's lines in order, each naming its section, whose first "Type"
// finds the class.
void ListActions(const TMemIniFile& ini, TProgramLoad& load) {
  TPelmoraActionRepository& repository = *TPelmoraActionRepository::Instance();
  TSectionValues list;
  ini.ReadSectionValues(TPelmoraActionRepository::ListSection, list);
  TSectionCache sections(ini);
  const char* typeKey = TPelmoraAction::Keys.Keys[TPelmoraAction::TypeKey].Name;
  for (size_t i = 0; i < repository.Actions.size() && static_cast<int>(i) < list.Count(); ++i) {
    const std::string value = list.Values(list.Names(static_cast<int>(i)));
    const std::string word = sections.Read(TPelmoraActionRepository::SectionPrefix + value).Values(typeKey);
    std::string type = PlainActionType;
    for (const TPelmoraActionRepository::TActionClassEntry& entry : TPelmoraActionRepository::ActionClasses())
      if (AnsiSameText(entry.TypeWord, word)) {
        type = entry.TypeWord;
        break;
      }
    load.Actions.push_back(TLoadedAction{repository.Actions[i]->Name, type});
  }
}
}  // namespace

std::string Utf8OfAnsi(const std::string& text) {
  // The program keeps its texts in UTF-8 already, whatever the script's
  // encoding: the names it loaded are printed as they are.
  return text;
}

TProgramLoad LoadAsTheProgram(const TMediumInput& input) {
  TMediumModel model(input.Text);
  model.Build();
  StartMachineWithMedium(model, TMediumFolder(input.Folder), input.Text, LoadOnly::TrueColourBitsPerPixel,
                         TMissingPictures::Missing);
  TProgramLoad load;
  try {
    Application->Initialize();
    TPelmora& controller = *TPelmora::Instance();
    controller.LoadConfiguration();
    if (controller.Settings) {
      load.Loaded = true;
      load.FirstAction = controller.NextAction;
      ListActions(*controller.Settings, load);
    } else {
      load.Error = "the program found no configuration";
    }
  } catch (const std::exception& e) {
    load.Error = e.what();
  }
  StopMachineWithMedium();
  return load;
}
