// How long loading takes, and how much memory it takes, for configurations
// whose lists name one section many times. Prints figures; asserts nothing.
//
//   repeated action section: 8,000 list lines naming one action section of
//                            1,000 lines (each section read once: linear)
//   repeated big group:      300 list lines naming one group of 10,000
//                            entries (stopped by the load limit)
//
// Each case runs in a child process of its own, so its peak memory is its
// own. Built against the headless platform.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/LoadLimits.h"
#include "engine/PelmoraActions.h"
#include "engine/StringPool.h"
#include "menus/InstallerGroups.h"
#include "platform/Exceptions.h"

namespace {

std::string RepeatedActionSection() {
  std::string text = "[PelmoraActionsList]\n";
  for (int i = 0; i < 8000; ++i) text += "A" + std::to_string(i) + "=Same\n";
  text += "[PelmoraAction_Same]\nType=ExecuteProgram\nName=Same\nExePath=setup.exe\n";
  for (int i = 0; i < 996; ++i) text += "Comment" + std::to_string(i) + "=text\n";
  return text;
}

std::string RepeatedBigGroup() {
  std::string text = "[InstallerGroupsList]\n";
  for (int i = 0; i < 300; ++i) text += "G" + std::to_string(i) + "=X\n";
  text += "[InstallerGroup_X]\nName=X\nCount=10000\n";
  return text;
}

void RunCase(const char* name, const std::string& text) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    const auto start = std::chrono::steady_clock::now();
    std::string outcome = "loaded";
    try {
      TMemIniFile ini(text);
      TLoadBudget::Reset();
      TStringPool::Instance()->LoadFromIni(ini);
      TInstallerGroupRepository::Instance()->LoadFromIni(ini);
      TPelmoraActionRepository::Instance()->LoadFromIni(ini);
    } catch (const std::exception& e) {
      outcome = std::string("refused: ") + e.what();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-26s %6zu bytes  %9.1f ms  peak %7.1f MB  %s\n", name, text.size(), ms, usage.ru_maxrss / 1024.0,
                outcome.c_str());
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace

int main() {
  RunCase("repeated action section", RepeatedActionSection());
  RunCase("repeated big group", RepeatedBigGroup());
  return 0;
}
