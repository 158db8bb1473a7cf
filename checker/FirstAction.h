#pragma once
// A copy of a medium's script that starts at another action, for the
// preview: the menu program stays as it ships, and the copy gets a
// "PelmoraMain" section with that "FirstAction" at its end (of two
// sections of one name the program reads the last). The medium itself is
// never written.
#include <string>

// PelmoraCheck --first-action NAME --write COPY MEDIUM_FOLDER_OR_INI
namespace FirstActionTexts {
constexpr const char* Option = "--first-action";
constexpr const char* WriteOption = "--write";
}  // namespace FirstActionTexts

// Writes to copyPath the script of the medium given, starting at the
// action of that name (UTF-8; exact in letter case, as the run controller
// finds it), in the script's own encoding. Returns 0 when written; 1 when
// the program loads no action of that name, with a message naming the
// medium's script and the nearest action; 2 when the medium cannot be
// read or loaded, or the copy cannot be written, or it is the script.
int WriteFirstAction(const std::string& given, const std::string& name, const std::string& copyPath, std::string& err);
