// Loads a configuration file into the string pool with this process's real
// user language (GetUserDefaultLangID, which Wine takes from LC_ALL) and
// checks which language section the pool chose.
//
//   lang_probe <configuration file> <expected text of "Which">
//
// Exit code 0 when the text is the expected one, 1 when not, 2 on misuse,
// 3 when the file cannot be loaded.
#include <cstdio>
#include <string>

#include "engine/IniFiles.h"
#include "engine/StringPool.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lang_probe <configuration file> <expected text>\n");
    return 2;
  }
  try {
    std::unique_ptr<TMemIniFile> ini = TMemIniFile::Open(argv[1]);
    TStringPool::Instance()->LoadFromIni(*ini);
    const std::string probe = TStringPool::Instance()->GetString("Probe");
    const std::string which = TStringPool::Instance()->GetString("Which");
    TStringPool::FreeInstance();
    std::printf("GetUserDefaultLangID 0x%04X, primary language 0x%02X: \"%s\", expected \"%s\"\n",
                Platform::GetUserDefaultLangID(), TStringPool::GetUserLanguage(), which.c_str(), argv[2]);
    if (probe != "present") {
      std::printf("the configuration file was not read (\"Strings_All\" missing): %s\n", argv[1]);
      return 1;
    }
    return which == argv[2] ? 0 : 1;
  } catch (const Exception& e) {
    std::printf("%s: %s\n", e.ClassName(), e.Message().c_str());
    return 3;
  }
}
