/*
 * Turns the path the author gives into a loaded configuration. A folder is listed once, one of its
 * ".ini" files is chosen by name and joined to the folder as written; any other path is taken as
 * the configuration itself. Both ways meet in a single read through ReadLocalFile, which supplies
 * the text or the reason it failed. The input is filled step by step, so after a false return some
 * of its fields may already be set.
 */
#include "checker/MediumInput.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "checker/MediumFolder.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace {
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

bool OpenMedium(const std::string& given, TMediumInput& input, std::string& message) {
  std::error_code error;
  const fs::path path(given);
  if (fs::is_directory(path, error)) {
    std::vector<std::string> inis, programs;
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
      // A separate error code: an entry whose kind cannot be told is skipped and does not end the
      // listing.
      std::error_code kindError;
      if (!entry->is_regular_file(kindError)) continue;
      const std::string name = entry->path().filename().string();
      if (EndsWith(Lower(name), ".ini")) inis.push_back(name);
      // Kept lowered and without the four characters of ".exe": "Tools.EXE" is stored as "tools"
      // and so matches "TOOLS.ini" below.
      if (EndsWith(Lower(name), ".exe")) programs.push_back(Lower(name.substr(0, name.size() - 4)));
    }
    if (error) {
      message = Concat({given, ": cannot list the folder: ", error.message()});
      return false;
    }
    std::string chosen;
    for (const std::string& ini : inis)
      if (Lower(ini) == "pelmora.ini") chosen = ini;
    if (chosen.empty()) {
      std::vector<std::string> beside;
      for (const std::string& ini : inis)
        for (const std::string& program : programs)
          if (Lower(ini.substr(0, ini.size() - 4)) == program) beside.push_back(ini);
      if (beside.size() == 1)
        chosen = beside.front();
      else if (beside.empty() && inis.size() == 1)
        chosen = inis.front();
    }
    if (chosen.empty()) {
      message = Concat({given, inis.empty() ? ": no configuration file (.ini) in the folder"
                                            : ": several .ini files and none is Pelmora.ini: name the one to check"});
      return false;
    }
    const bool slash = !given.empty() && (given.back() == '/' || given.back() == '\\');
    // Joined with the separator the author wrote ("D:\\Medium" on Windows).
    const bool backslashes = given.find('\\') != std::string::npos && given.find('/') == std::string::npos;
    input.IniPath = Concat({given, slash ? "" : backslashes ? "\\" : "/", chosen});
    input.Folder = given;
  } else {
    input.IniPath = given;
    // A bare "Pelmora.ini" has an empty parent, which means the current folder.
    const fs::path parent = path.parent_path();
    input.Folder = parent.empty() ? std::string(".") : parent.string();
  }
  std::string reason;
  const std::string name = fs::path(input.IniPath).filename().string();
  // Only the last extension goes: "Menu.v2.ini" gives "Menu.v2.exe".
  const size_t dot = name.rfind('.');
  input.ProgramName = Concat({dot == std::string::npos ? name : name.substr(0, dot), ".exe"});
  if (!ReadLocalFile(input.IniPath, input.Text, reason, MaxScriptBytes)) {
    message = Concat({input.IniPath, ": cannot read the file: ", reason});
    return false;
  }
  return true;
}
