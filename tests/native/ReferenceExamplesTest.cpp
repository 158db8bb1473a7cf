// The authoring reference's examples (docs/examples/, one medium folder
// each) and the demo medium, loaded as the program loads them: every file
// of the folder on the headless machine beside the program, then the run
// controller's own LoadConfiguration, for a user of each language of the
// table. An example that the program refuses, or whose script silently
// loses a part (a first action or a group that no name finds, a type word
// that is not registered), fails here with the folder and the language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "SpineFixture.h"
#include "menus/InstallDialogActions.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every medium folder of the reference.
std::vector<fs::path> ExampleFolders() {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(PELMORA_EXAMPLES_DIR))
    if (entry.is_directory()) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  return folders;
}

struct Language {
  uint16_t LangId;
  const char* Name;
};
// One user of each language of the table (Portuguese as in Portugal).
const Language Languages[] = {{0x0409, "English"}, {0x040C, "French"},  {0x0407, "German"},
                              {0x0C0A, "Spanish"}, {0x0410, "Italian"}, {0x0816, "Portuguese"}};

class ReferenceExamplesTest : public SpineTest {
 protected:
  // Puts the folder's files beside the program C:\Medium\Pelmora.exe.
  static void PutOnMedium(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::string relative = fs::relative(entry.path(), folder).generic_string();
      std::replace(relative.begin(), relative.end(), '/', '\\');
      Headless::AddFile("C:\\Medium\\" + relative, ReadWhole(entry.path()));
    }
  }
};

TEST_F(ReferenceExamplesTest, EachLoadsCleanForEveryLanguage) {
  const std::vector<fs::path> folders = ExampleFolders();
  ASSERT_GE(folders.size(), 6u) << "examples expected in " << PELMORA_EXAMPLES_DIR;
  for (const fs::path& folder : folders) {
    ASSERT_TRUE(fs::exists(folder / "Pelmora.ini")) << folder << " holds no Pelmora.ini";
    for (const Language& language : Languages) {
      SCOPED_TRACE(folder.filename().string() + ", " + language.Name + " user");
      Restart();
      Headless::SetUserDefaultLangID(language.LangId);
      PutOnMedium(folder);
      try {
        TPelmora::Instance()->LoadConfiguration();
      } catch (const Exception& e) {
        ADD_FAILURE() << "load error " << e.ClassName() << ": " << e.Message();
        continue;
      }
      EXPECT_TRUE(Headless::MessageBoxes().empty())
          << "a message box while loading: " << Headless::MessageBoxes().front().Text;
      const std::string& first = TPelmora::Instance()->NextAction;
      EXPECT_NE(TPelmoraActionRepository::Instance()->FindByName(first), nullptr)
          << "FirstAction \"" << first << "\" names no action";
      const TMemIniFile& ini = *TPelmora::Instance()->Settings;
      for (const auto& action : TPelmoraActionRepository::Instance()->Actions) {
        const TPelmoraAction& loaded = *action;
        EXPECT_NE(typeid(loaded), typeid(TPelmoraAction))
            << "action \"" << action->Name << "\" has no registered type word";
        if (const auto* menu = dynamic_cast<const TInstallDlgAction*>(action.get())) {
          // The examples name each action's section after the action.
          const int listed = StrToIntDef(ini.ReadString("PelmoraAction_" + menu->Name, "GroupCount", ""), 0);
          EXPECT_EQ(menu->GroupCount(), listed) << "action \"" << menu->Name << "\": groups found against GroupCount";
        }
      }
    }
  }
}

// A string name that one language section holds and another lacks shows an
// empty text to the users of the other language. Names of "Strings_All"
// serve every language and are left out.
TEST_F(ReferenceExamplesTest, LanguageSectionsHoldTheSameNames) {
  std::vector<fs::path> files = {PELMORA_DEMO_INI};
  for (const fs::path& folder : ExampleFolders()) files.push_back(folder / "Pelmora.ini");
  for (const fs::path& file : files) {
    TMemIniFile ini(ReadWhole(file));
    std::map<std::string, std::set<std::string>> names;  // folded name -> languages holding it
    bool anyLanguage = false;
    for (const Language& language : Languages) {
      const std::string section = std::string("Strings_") + language.Name;
      TSectionValues lines;
      ini.ReadSectionValues(section, lines);
      anyLanguage |= lines.Count() > 0;
      for (int i = 0; i < lines.Count(); ++i) {
        std::string name = lines.Names(i);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        names[name].insert(language.Name);
      }
    }
    if (!anyLanguage) continue;
    for (const auto& [name, holders] : names) {
      if (holders.size() == std::size(Languages)) continue;
      std::ostringstream missing;
      for (const Language& language : Languages)
        if (!holders.count(language.Name)) missing << " " << language.Name;
      ADD_FAILURE() << file << ": string name \"" << name << "\" missing from" << missing.str();
    }
  }
}

}  // namespace
