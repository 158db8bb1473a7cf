#pragma once
// What PelmoraCheck --print tells the tools around the programs (the
// preview, make-medium), so that they ask the programs' own code instead
// of deciding a second way:
//   script    the path of the script the menu program reads
//   actions   "NAME<TAB>TYPE" for each action the program loads, in order
//   programs  "KIND<TAB>SIGNATURE<TAB>PATH" for each file: launcher,
//             program or other; signed or unsigned
// Each returns the exit code: 0, or 2 with the reason in err.
#include <string>
#include <vector>

namespace PrintTexts {
constexpr const char* Option = "--print";
constexpr const char* Script = "script";
constexpr const char* Actions = "actions";
constexpr const char* Programs = "programs";
constexpr const char* Launcher = "launcher";
constexpr const char* Program = "program";
constexpr const char* Other = "other";
constexpr const char* Signed = "signed";
constexpr const char* Unsigned = "unsigned";
}  // namespace PrintTexts

int PrintScript(const std::string& given, std::string& out, std::string& err);
int PrintActions(const std::string& given, std::string& out, std::string& err);
// Every file gets its line; one that cannot be read gets none, its reason
// in err, and the code is 2.
int PrintPrograms(const std::vector<std::string>& files, std::string& out, std::string& err);

// One file's line without its end: "launcher\tsigned\tSetup.exe". False
// with the reason when it is no regular file or cannot be read.
bool ProgramLine(const std::string& path, std::string& line, std::string& reason);
