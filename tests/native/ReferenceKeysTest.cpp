// The authoring reference (docs/authoring.md) against the key tables the
// loaders read from: every key of every section appears in the reference's
// table for that section, and the reference lists no key the section does
// not have. The sections table and the language table too, against their
// owners. So the reference cannot drift from the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/PelmoraActions.h"
#include "engine/PelmoraMain.h"
#include "engine/StringPool.h"
#include "menus/InstallerGroups.h"

namespace {

std::vector<std::string> Reference() {
  std::ifstream in(PELMORA_EXAMPLES_DIR "/../authoring.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The first line from `from` on that begins with start, or lines.size().
size_t Find(const std::vector<std::string>& lines, const std::string& start, size_t from = 0) {
  while (from < lines.size() && !StartsWith(lines[from], start)) ++from;
  return from;
}

// The backquoted names in a table cell.
std::vector<std::string> Quoted(const std::string& cell) {
  std::vector<std::string> names;
  for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    names.push_back(cell.substr(open + 1, close - open - 1));
    open = close;
  }
  return names;
}

// The cells of the first table below line `from` and above the next
// heading, row by row (the header and its rule left out).
std::vector<std::vector<std::string>> Table(const std::vector<std::string>& lines, size_t from) {
  size_t at = from + 1;
  while (at < lines.size() && !StartsWith(lines[at], "|") && !StartsWith(lines[at], "#")) ++at;
  std::vector<std::vector<std::string>> rows;
  if (at >= lines.size() || StartsWith(lines[at], "#")) return rows;
  for (at += 2; at < lines.size() && StartsWith(lines[at], "|"); ++at) {
    std::vector<std::string> cells;
    size_t start = 1;
    for (size_t bar = lines[at].find('|', start); bar != std::string::npos; bar = lines[at].find('|', start)) {
      cells.push_back(lines[at].substr(start, bar - start));
      start = bar + 1;
    }
    rows.push_back(cells);
  }
  return rows;
}

// The keys in the first column of that table.
std::vector<std::string> KeysOfTable(const std::vector<std::string>& lines, size_t from) {
  std::vector<std::string> keys;
  for (const auto& row : Table(lines, from))
    for (const std::string& name : Quoted(row.at(0))) keys.push_back(name);
  return keys;
}

// Whether the reference writes the key so: its name, or for a numbered key
// its name with a number ("Group0" for "Group%d").
bool Writes(const char* key, const std::string& written) {
  const std::string name(key);
  const size_t mark = name.find(NumberMark);
  if (mark == std::string::npos) return written == name;
  const std::string prefix = name.substr(0, mark), suffix = name.substr(mark + 2);
  if (written.size() <= prefix.size() + suffix.size() || !StartsWith(written, prefix) ||
      written.compare(written.size() - suffix.size(), std::string::npos, suffix) != 0)
    return false;
  const std::string digits = written.substr(prefix.size(), written.size() - prefix.size() - suffix.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string Join(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Compares the keys of a reference table with those of the tables from
// `own` up to (not including) `upTo`, which must all be written there; any
// key of the whole chain from `own` may be.
void ExpectTableLists(const std::vector<std::string>& written, const TScriptKeys& own, const TScriptKeys* upTo,
                      const std::string& where) {
  std::vector<std::string> missing, unknown, expected;
  for (const TScriptKeys* table = &own; table && table != upTo; table = table->Base)
    for (const TScriptKey& key : *table) {
      expected.push_back(key.Name);
      if (std::none_of(written.begin(), written.end(), [&](const std::string& w) { return Writes(key.Name, w); }))
        missing.push_back(key.Name);
    }
  for (const std::string& w : written) {
    bool known = false;
    for (const TScriptKeys* table = &own; table; table = table->Base)
      for (const TScriptKey& key : *table) known = known || Writes(key.Name, w);
    if (!known) unknown.push_back(w);
  }
  EXPECT_TRUE(missing.empty() && unknown.empty())
      << where << ": expected the keys " << Join(expected) << "; the reference lists " << Join(written)
      << "\n  missing from the reference: " << Join(missing) << "\n  not keys of the section: " << Join(unknown);
}

struct SectionRow {
  const char* Marker;  // the line above the reference's table
  const TScriptKeys* Keys;
};

TEST(ReferenceKeysTest, TheTablesOfTheMainActionAndGroupSectionsListTheirKeys) {
  const std::vector<std::string> lines = Reference();
  ASSERT_FALSE(lines.empty()) << "docs/authoring.md not found";
  const SectionRow rows[] = {
      // [PelmoraMain]: the first action.
      {"**`PelmoraMain`**", &TPelmora::Keys},
      // What every action section holds, whatever its kind.
      {"**Every action section**", &TPelmoraAction::Keys},
      // An installer group's section, with its numbered installer keys.
      {"## Installer groups", &TInstallerGroup::Keys},
  };
  for (const SectionRow& row : rows) {
    const size_t at = Find(lines, row.Marker);
    ASSERT_LT(at, lines.size()) << "no line beginning with " << row.Marker;
    ExpectTableLists(KeysOfTable(lines, at), *row.Keys, nullptr, row.Marker);
  }
}

TEST(ReferenceKeysTest, EachActionKindHasASectionListingItsKeys) {
  const std::vector<std::string> lines = Reference();
  ASSERT_FALSE(lines.empty()) << "docs/authoring.md not found";
  const auto& kinds = TPelmoraActionRepository::ActionClasses();
  // The kinds the tests register are no part of the program.
  auto builtIn = [](const std::string& word) { return !StartsWith(word, "Test"); };
  const size_t first = Find(lines, "## Action kinds"), end = Find(lines, "## ", first + 1);
  for (size_t at = Find(lines, "### ", first); at < end; at = Find(lines, "### ", at + 1)) {
    const std::string word = lines[at].substr(4);
    EXPECT_TRUE(std::any_of(kinds.begin(), kinds.end(), [&](const auto& kind) { return kind.TypeWord == word; }))
        << "the reference has a section for \"" << word << "\", which is no registered kind";
  }
  for (const auto& kind : kinds) {
    if (!builtIn(kind.TypeWord)) continue;
    const size_t at =
        std::find(lines.begin() + static_cast<long>(first), lines.end(), "### " + kind.TypeWord) - lines.begin();
    ASSERT_LT(at, end) << "the reference has no section \"### " << kind.TypeWord << "\"";
    // The keys from another registered kind's table on are listed in that
    // kind's section, to which this one refers.
    const TScriptKeys* base = kind.Keys->Base;
    while (base != &TPelmoraAction::Keys &&
           std::none_of(kinds.begin(), kinds.end(), [&](const auto& other) { return other.Keys == base; }))
      base = base->Base;
    ExpectTableLists(KeysOfTable(lines, at), *kind.Keys, base, kind.TypeWord);
    if (base == &TPelmoraAction::Keys) continue;
    const auto other = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.Keys == base; });
    std::string anchor = other->TypeWord;
    std::transform(anchor.begin(), anchor.end(), anchor.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string link = "[" + other->TypeWord + "](#" + anchor + ")";
    const size_t next = Find(lines, "#", at + 1);
    EXPECT_TRUE(std::any_of(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(next),
                            [&](const std::string& line) { return line.find(link) != std::string::npos; }))
        << kind.TypeWord << ": has the keys of " << other->TypeWord << ", so its section must refer to " << link;
  }
}

TEST(ReferenceKeysTest, TheSectionAndLanguageTablesNameTheSectionsTheProgramReads) {
  const std::vector<std::string> lines = Reference();
  ASSERT_FALSE(lines.empty()) << "docs/authoring.md not found";
  std::vector<std::string> expected = {TPelmora::MainSection,
                                       TPelmoraActionRepository::ListSection,
                                       TPelmoraActionRepository::SectionPrefix,
                                       TInstallerGroupRepository::ListSection,
                                       TInstallerGroupRepository::SectionPrefix,
                                       TStringPool::AllLanguagesSection};
  for (const auto& language : TStringPool::Languages) expected.push_back(language.Section);
  std::vector<std::string> written = KeysOfTable(lines, Find(lines, "## Sections and keys"));
  std::sort(expected.begin(), expected.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(Join(expected), Join(written)) << "the sections table of \"## Sections and keys\"";

  // The language table: English name, primary language, section, in the
  // pool's order.
  std::vector<std::string> languages;
  written.clear();
  for (const auto& language : TStringPool::Languages) {
    char id[8];
    std::snprintf(id, sizeof id, "0x%02X", language.PrimaryLanguage);
    languages.push_back(std::string(language.Section).substr(8) + " " + id + " " + language.Section);
  }
  for (const auto& row : Table(lines, Find(lines, "## Languages and texts"))) {
    std::string cells;
    for (size_t i = 0; i < row.size() && i < 3; ++i) {
      std::string cell = row.at(i);
      cell.erase(std::remove(cell.begin(), cell.end(), '`'), cell.end());
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells += (cells.empty() ? "" : " ") + cell;
    }
    written.push_back(cells);
  }
  EXPECT_EQ(Join(languages), Join(written)) << "the language table of \"## Languages and texts\"";
}

}  // namespace
