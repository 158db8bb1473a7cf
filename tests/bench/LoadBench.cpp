// How long loading takes, and how much memory it takes, for configurations
// whose lists name one section many times. Prints figures; asserts nothing.
//
//   repeated action section: 8,000 list lines naming one action section of
//                            1,000 lines (each section read once: linear)
//   repeated big group:      300 list lines naming one group of 10,000
//                            entries (stopped by the load limit)
//   repeated XP menu:        list lines naming one XP-style menu of 380
//                            groups, the most its height allows, until the
//                            load limit stops them (each menu built whole)
//   repeated classic menu:   the same with a classic menu of 1,400 rows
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

#include "engine/PelmoraMain.h"
#include "menus/XPInstallationGroupFram.h"
#include "platform/Exceptions.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace {

// A list section whose count lines all name the same section.
std::string ListNamingOne(const char* list, const char* key, const char* name, int count) {
  std::string text = std::string("[") + list + "]\n";
  for (int i = 0; i < count; ++i) text += key + std::to_string(i) + "=" + name + "\n";
  return text;
}

std::string RepeatedActionSection() {
  std::string text = ListNamingOne("PelmoraActionsList", "A", "Same", 8000);
  text += "[PelmoraAction_Same]\nType=ExecuteProgram\nName=Same\nExePath=setup.exe\n";
  for (int i = 0; i < 996; ++i) text += "Comment" + std::to_string(i) + "=text\n";
  return text;
}

std::string RepeatedBigGroup() {
  std::string text = ListNamingOne("InstallerGroupsList", "G", "X", 300);
  text += "[InstallerGroup_X]\nName=X\nCount=10000\n";
  return text;
}

std::string RepeatedXPMenu() {
  std::string text = ListNamingOne("PelmoraActionsList", "A", "Menu", 300);
  text += "[PelmoraAction_Menu]\nType=InstallDialogXP\nName=Menu\nGroupCount=380\n";
  for (int i = 0; i < 380; ++i) text += "Group" + std::to_string(i) + "=G\n";
  text += "[InstallerGroupsList]\nG=G\n[InstallerGroup_G]\nName=G\nCount=1\nInstaller0_Caption=C\n";
  return text;
}

std::string RepeatedClassicMenu() {
  std::string text = ListNamingOne("PelmoraActionsList", "A", "Menu", 300);
  text += "[PelmoraAction_Menu]\nType=InstallDialog\nName=Menu\nGroupCount=1\nGroup0=G\n";
  text += "[InstallerGroupsList]\nG=G\n[InstallerGroup_G]\nName=G\nCount=1400\n";
  return text;
}

void RunCase(const char* name, const std::string& text) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    const auto start = std::chrono::steady_clock::now();
    std::string outcome = "loaded";
    // The menus are forms: they need the application and the screen.
    Application = new TApplication();
    Application->Initialize();
    Screen = new TScreen();
    // The bitmaps the program is built with, which the XP-style menu loads.
    for (const char* bitmap : XPBitmaps::All) Headless::AddBitmapResource(bitmap, 1, 1);
    try {
      TPelmora::Instance()->LoadScript(std::unique_ptr<TMemIniFile>(new TMemIniFile(text)));
    } catch (const std::exception& e) {
      outcome = std::string("refused: ") + e.what();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Processor time too: on a busy machine it says more than the clock.
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    std::printf("%-22s %6zu bytes  %8.1f ms (cpu %8.1f ms)  peak %6.1f MB  %s\n", name, text.size(), ms, cpuMs,
                usage.ru_maxrss / 1024.0, outcome.c_str());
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
  RunCase("repeated XP menu", RepeatedXPMenu());
  RunCase("repeated classic menu", RepeatedClassicMenu());
  return 0;
}
