/*
 * Text helpers for the checker's findings: they quote names and lines, compare names with letter
 * case aside, and suggest a likely spelling. Nearest drives NameDistance, which folds both names
 * before it compares them. The functions keep no state between calls, so their order doesn't
 * matter.
 */
#include "checker/CheckerText.h"

#include <algorithm>

#include "engine/IniFiles.h"
#include "platform/Files.h"
#include "platform/UnicodeText.h"
#include "platform/Text.h"

std::string Quoted(std::string_view text) { return Concat({"\"", text, "\""}); }

std::string LineText(uint32_t line) { return Concat({"line ", IntToStr(line)}); }

// As the program compares names: every letter of the name's script.
std::string FoldedName(std::string_view name) { return Platform::FoldedText(name); }

bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && AnsiSameText(text.substr(0, prefix.size()), prefix);
}

bool EndsWithName(std::string_view text, std::string_view end) {
  // The size test must come first: with a longer end the subtraction would wrap round and substr
  // would throw.
  return text.size() >= end.size() && AnsiSameText(text.substr(text.size() - end.size()), end);
}

size_t NameDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment: insertions, deletions, changes and swaps of
  // two neighbours, each one step, letter case aside.
  const std::string x = FoldedName(a), y = FoldedName(b);
  // d[i][j] holds the steps from the first i bytes of x to the first j of y.
  std::vector<std::vector<size_t>> d(x.size() + 1, std::vector<size_t>(y.size() + 1));
  for (size_t i = 0; i <= x.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= y.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= x.size(); ++i)
    for (size_t j = 1; j <= y.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1)});
      // "ab" against "ba" costs 2 by changes alone; the swap makes it d[0][0] + 1 = 1.
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[x.size()][y.size()];
}

std::string Nearest(std::string_view name, const std::vector<std::string_view>& candidates) {
  // One slip in a short name, two in a longer one, three in a long one.
  const size_t allowed = name.size() <= 4 ? 1 : name.size() <= 8 ? 2 : 3;
  // Starting one above the limit lets the strict comparison below accept a distance equal to it;
  // on a tie the earlier candidate stays.
  size_t best = allowed + 1;
  std::string_view found;
  for (std::string_view candidate : candidates) {
    const size_t gap = candidate.size() > name.size() ? candidate.size() - name.size() : name.size() - candidate.size();
    // Each step alters the length by at most one, so a large gap rules a candidate out without
    // filling the table. A candidate differing only in case still passes, at distance 0.
    if (gap >= best || candidate.empty() || candidate == name) continue;
    const size_t distance = NameDistance(name, candidate);
    if (distance < best) {
      best = distance;
      found = candidate;
    }
  }
  return std::string(found);
}

bool LooksLikePath(std::string_view value) {
  if (value.find_first_of("\\/") != std::string_view::npos) return true;
  const size_t dot = value.rfind('.');
  // One to four characters must follow the last dot, and something must precede it: ".exe" alone
  // is no path.
  if (dot == std::string_view::npos || dot == 0 || value.size() - dot - 1 < 1 || value.size() - dot - 1 > 4)
    return false;
  bool letter = false;
  for (char c : value.substr(dot + 1)) {
    const bool digit = c >= '0' && c <= '9';
    // A space or punctuation mark after the dot means prose, as in "Stop. Go".
    if (!digit && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    letter = letter || !digit;
  }
  return letter;
}
