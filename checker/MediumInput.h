#pragma once
// Finding a medium's configuration from what the author names: the file
// itself, or the medium folder that holds it.
#include <string>

struct TMediumInput {
  std::string IniPath;  // as given, or the folder as given joined with the file's name
  std::string Folder;   // where the configuration's relative paths resolve
  std::string Text;
  std::string ProgramName;  // the menu program that reads it: its name with ".exe"
};

// Fills input from the path given on the command line; false with a message
// for the author when there is no configuration to check. In a folder the
// configuration is "Pelmora.ini" (any letter case), or else the one ".ini"
// file that has a program of its name beside it, or else the only ".ini".
bool OpenMedium(const std::string& given, TMediumInput& input, std::string& message);
