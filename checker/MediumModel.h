#pragma once
// The checker's model of a medium's script, built from the configuration by
// the rules the loaders follow: which section each list line loads, which
// action and group each name finds, which keys hold next-action names,
// string names and file paths. Internal to the checker.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "checker/MediumChecker.h"
#include "engine/IniFileLines.h"

// A name folded as the reader compares names.
std::string FoldedName(std::string_view name);
// Whether two names are equal without regard to letter case.
bool SameName(std::string_view a, std::string_view b);

// A key that holds the name of a next action or of a group.
struct TNameRef {
  std::string Key;     // "ActionIfYes", "Group0", ...
  std::string Target;  // the value, as the loader reads it
  uint32_t Line;       // the key's line, or the section's when the key is missing
  bool Present;
};

// What an action and a group share: a line of their list names the
// section they are loaded from.
struct TListedModel {
  uint32_t ListLine;  // its line in the list
  std::string SectionName;
  int Section;    // place in the file of the section loaded, or -1
  uint32_t Line;  // of the section's header, or the list line
  std::string Name;
  bool FirstOfName = false;  // the one its name finds
};

struct TActionModel : TListedModel {
  std::string TypeWord;
  std::string Kind;  // the type word as registered, or empty: a plain action
  std::vector<TNameRef> Next;
  std::vector<TNameRef> Groups;  // "Group%d" below GroupCount
};

struct TGroupModel : TListedModel {
  TNameRef After;
};

// Where a file path or a string name is written.
struct TTextRef {
  std::string Value;
  uint32_t Line;
  std::string What;  // how to name the key in a message: "Installer0_ExePath of group \"Tools\""
};

// The six language sections, in the order of the language table.
extern const char* const LanguageSections[6];
extern const char* const LanguageNames[6];

struct TMediumModel {
  explicit TMediumModel(const std::string& text) : Ini(text) {}

  TIniFileLines Ini;
  std::vector<TDiagnostic> Diagnostics;
  void Warn(uint32_t line, std::string message) {
    Diagnostics.push_back(TDiagnostic{line, TSeverity::Warning, std::move(message)});
  }
  void Fail(uint32_t line, std::string message) {
    Diagnostics.push_back(TDiagnostic{line, TSeverity::Error, std::move(message)});
  }

  std::vector<TActionModel> Actions;
  std::vector<TGroupModel> Groups;
  std::unordered_map<std::string, size_t> ActionByName;  // exact name -> first action
  std::unordered_map<std::string, size_t> GroupByName;   // exact name -> first group
  bool HasFirstAction = false;
  TNameRef FirstAction;

  // String names and where they are used; file paths, plain or through a
  // string name.
  std::vector<TTextRef> StringRefs;
  std::vector<TTextRef> Files;
  std::vector<TTextRef> FileStrings;
  // Picture paths the groups name, for the load.
  std::vector<std::string> Pictures;

  // The first keyed line of name in the section at index, or nullptr.
  const TIniFileLines::TStoredLine* Key(int section, std::string_view name);
  std::string Value(int section, std::string_view name) {
    const TIniFileLines::TStoredLine* line = Key(section, name);
    return line ? std::string(line->Value()) : std::string();
  }

  // Builds the model and reports what the structure alone shows.
  void Build();

 private:
  // The stored lines of sections read so far, by place.
  std::unordered_map<int, std::vector<TIniFileLines::TStoredLine>> FLines;
  // Folded key name -> its first line, for long sections.
  std::unordered_map<int, std::unordered_map<std::string, size_t>> FIndexes;
  const std::vector<TIniFileLines::TStoredLine>& Lines(int section);
  void CheckDuplicates();
  // Places the list's line i in the file and reads nothing more; kind
  // and missing word the warnings.
  void PlaceListed(TListedModel& model, const TSectionValues& values, int i,
                   const std::vector<TIniFileLines::TStoredLine>& lines, const char* prefix, const char* kind,
                   const char* missing);
  void BuildActions();
  void BuildGroups();
  void CheckSections();
  void CheckKeys(int section, const char* what, bool (*known)(std::string_view key, const TActionModel* action),
                 const TActionModel* action);
  void ReadAction(TActionModel& action);
  void ReadGroup(TGroupModel& group);
  void CheckInteger(int section, const char* key, int defaultValue, const char* meaning);
  void CheckNumbered(int section, const char* prefix, const char* countKey, int count, bool installers);
  std::unordered_set<int> FRead;  // sections some loader reads
};
