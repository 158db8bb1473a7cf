// Loads a configuration file as the run controller does (the string pool
// with the fallback language of [PelmoraMain]) with this process's real
// user language (GetUserDefaultLangID, which Wine takes from LC_ALL) and
// checks which language section the pool chose, and what the fallback
// filled.
//
//   lang_probe <configuration file> <expected text of "Which"> [<expected text of "Filled">]
//
// Exit code 0 when the texts are the expected ones, 1 when not, 2 on
// misuse, 3 when the file cannot be loaded.
#include <cstdio>
#include <string>

#include "engine/IniFiles.h"
#include "engine/PelmoraMain.h"
#include "engine/StringPool.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: lang_probe <configuration file> <expected text> [<expected filled text>]\n");
    return 2;
  }
  try {
    TPelmora::Instance()->LoadScript(TMemIniFile::Open(argv[1]));
    const std::string probe = TStringPool::Instance()->GetString("Probe");
    const std::string which = TStringPool::Instance()->GetString("Which");
    const std::string filled = TStringPool::Instance()->GetString("Filled");
    TPelmora::FreeAll();
    std::printf("GetUserDefaultLangID 0x%04X, primary language 0x%02X: \"%s\", expected \"%s\"\n",
                Platform::GetUserDefaultLangID(), TStringPool::GetUserLanguage(), which.c_str(), argv[2]);
    if (probe != "present") {
      std::printf("the configuration file was not read (\"Strings_All\" missing): %s\n", argv[1]);
      return 1;
    }
    if (argc == 4) {
      std::printf("\"Filled\": \"%s\", expected \"%s\"\n", filled.c_str(), argv[3]);
      if (filled != argv[3]) return 1;
    }
    return which == argv[2] ? 0 : 1;
  } catch (const Exception& e) {
    std::printf("%s: %s\n", e.ClassName(), e.Message().c_str());
    return 3;
  }
}
