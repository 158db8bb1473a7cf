// The demo medium as the build assembles it checks clean.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checker/MediumChecker.h"
#include "checker/MediumInput.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DemoMediumCheckTest, TheAssembledDemoMediumHasNoErrors) {
  TMediumInput input;
  std::string message;
  ASSERT_TRUE(OpenMedium(PELMORA_DEMO_MEDIUM, input, message)) << message;
  const std::vector<TDiagnostic> findings = TMediumChecker(input.Text, input.Folder).Check();
  std::string shown;
  for (const TDiagnostic& d : findings) shown += std::to_string(d.Line) + ": " + FindingText(d) + "\n";
  // ChooseMenu reaches both menus (by a registry value); nothing may be
  // found but notes: the editor of the Tools panel is on the user's
  // machine, and the Documents panel's readme and web page open with their
  // programs.
  EXPECT_EQ(ReadText(PELMORA_CHECKER_MEDIA "/demo.expected"), shown);
  EXPECT_LE(ExitCodeOf(findings), 1);
}

}  // namespace
