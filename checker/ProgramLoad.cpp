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
#include "platform/AnsiText.h"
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
  // The code page's bytes 0x80 to 0x9F stand for characters up to U+2122;
  // every other byte is the character of its number.
  static const std::vector<char16_t> upper = [] {
    std::vector<char16_t> table(0x20, u'?');
    for (char32_t c = 0x100; c <= 0x2122; ++c) {
      const int byte = Platform::CodePage1252Byte(static_cast<char16_t>(c));
      if (byte >= 0x80 && byte < 0xA0) table[static_cast<size_t>(byte - 0x80)] = static_cast<char16_t>(c);
    }
    return table;
  }();
  std::string utf8;
  for (const char c : text) {
    const unsigned byte = static_cast<unsigned char>(c);
    const unsigned code = byte >= 0x80 && byte < 0xA0 ? upper[byte - 0x80] : byte;
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
      utf8 += static_cast<char>(0xC0 | code >> 6);
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | code >> 12);
      utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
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
