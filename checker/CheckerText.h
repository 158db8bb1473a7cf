#pragma once
// How the findings write names, lines and suggestions, and how the checker
// compares names: as the reader does, letter case aside in the ANSI code
// page (AnsiSameText of engine/IniFiles.h). Internal to the checker.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A name or value as a finding quotes it: "Setup.exe".
std::string Quoted(std::string_view text);
// A line as a finding names it: "line 12".
std::string LineText(uint32_t line);

// A name folded as the reader compares names.
std::string FoldedName(std::string_view name);
bool StartsWithName(std::string_view text, std::string_view prefix);
bool EndsWithName(std::string_view text, std::string_view end);

// How many slips (a letter added, left out, changed, or two swapped) part
// two names, letter case aside.
size_t NameDistance(std::string_view a, std::string_view b);
// The candidate a misspelt name most likely meant, or empty when none is
// near enough to suggest.
std::string Nearest(std::string_view name, const std::vector<std::string_view>& candidates);

// Whether a value where a string name belongs is a path itself: it has a
// folder separator, or ends in an extension with a letter ("Setup.exe",
// not "Version 2.0").
bool LooksLikePath(std::string_view value);
