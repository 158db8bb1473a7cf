// The registry view of a detection: a "RegistryView" the program does not
// take is warned of, and a key of HKEY_LOCAL_MACHINE\Software read in the
// 32-bit view only because nothing else was written is noted, since a
// 64-bit product's setup writes it in the other view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/MediumChecker.h"
#include "CheckerTestText.h"

namespace {

// One detection; its keys on lines 7 to 9.
std::string Medium(const char* rootKey, const char* key, const char* view) {
  const std::vector<std::string> lines = {"[PelmoraMain]",
                                          "FirstAction=D",
                                          "[PelmoraActionsList]",
                                          "A1=D",
                                          "[PelmoraAction_D]",
                                          "Type=DetectProgram",
                                          rootKey,
                                          key,
                                          view,
                                          "Name=D",
                                          "ValueName=InstallDir",
                                          "ActionIfExists=Exit",
                                          "ActionIfNotExists=Exit"};
  return ScriptLines(lines);
}

TEST(RegistryViewCheckTest, AViewIsWarnedOfWhenUnusableAndNotedWhenHklmSoftwareIsReadWithoutOne) {
  const std::string note =
      "8: note: Key \"\\Software\\Quellon\\Product\" of HKEY_LOCAL_MACHINE is read in the 32-bit view, where 32-bit "
      "setups write: write RegistryView=64 for a 64-bit product [no-registry-view]\n";
  const struct Row {
    const char* what;
    const char* rootKey;
    const char* key;
    const char* view;
    std::string expected;
  } rows[] = {
      {"HKLM Software, no view", "RootKey=HKEY_LOCAL_MACHINE", "Key=\\Software\\Quellon\\Product", ";", note},
      {"no RootKey is HKLM too", ";", "Key=\\Software\\Quellon\\Product", ";", note},
      {"Software in other letters, without the backslash", ";", "Key=SOFTWARE\\Quellon", ";",
       "8: note: Key \"SOFTWARE\\Quellon\" of HKEY_LOCAL_MACHINE is read in the 32-bit view, where 32-bit setups "
       "write: write RegistryView=64 for a 64-bit product [no-registry-view]\n"},
      {"32 written", ";", "Key=\\Software\\Quellon\\Product", "RegistryView=32", ""},
      {"64 written", ";", "Key=\\Software\\Quellon\\Product", "RegistryView=64", ""},
      {"HKCU is not redirected", "RootKey=HKEY_CURRENT_USER", "Key=\\Software\\Quellon\\Product", ";", ""},
      {"HKLM outside Software is not redirected", ";", "Key=System\\Quellon", ";", ""},
      {"a key merely starting with Software", ";", "Key=SoftwareX\\Quellon", ";", ""},
      {"an unusable view", ";", "Key=\\Software\\Quellon\\Product", "RegistryView=x64",
       "9: warning: RegistryView \"x64\" is neither 32 nor 64 (written exactly so): the 32-bit view is read "
       "[bad-registry-view]\n"},
      {"an empty view on HKCU", "RootKey=HKEY_CURRENT_USER", "Key=Software\\Quellon", "RegistryView=",
       "9: warning: RegistryView \"\" is neither 32 nor 64 (written exactly so): the 32-bit view is read "
       "[bad-registry-view]\n"},
  };
  for (const Row& row : rows) {
    TMediumChecker checker(Medium(row.rootKey, row.key, row.view), ".");
    EXPECT_EQ(row.expected, FindingLines(checker.Check())) << row.what;
  }
}

}  // namespace
