#pragma once
// What the checker's tests compare: a script made of lines, and findings
// as the checker prints them without the file's name ("12: warning: ...
// [id]"), through the checker's own FindingText.
#include <string>
#include <vector>

#include "checker/MediumChecker.h"

// The lines, each ended with CR LF, as Windows editors save a script.
inline std::string ScriptLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::string FindingLines(const std::vector<TDiagnostic>& findings) {
  std::string text;
  for (const TDiagnostic& d : findings) text += std::to_string(d.Line) + ": " + FindingText(d) + "\n";
  return text;
}
