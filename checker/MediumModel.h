#pragma once
// The checker's model of a medium's script, built from the configuration by
// the rules the loaders follow: which section each list line loads, which
// action and group each name finds, and, from the key tables of the action
// kinds and the installer group, which keys hold next-action names, group
// names, string names and file paths. Internal to the checker.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "checker/Findings.h"
#include "checker/MediumChecker.h"
#include "engine/IniFileLines.h"
#include "engine/ScriptKeys.h"
#include "engine/StringPool.h"

// A key that holds the name of a next action or of a group.
struct TNameRef {
  std::string Key;     // "ActionIfYes", "Group0", ...
  std::string Target;  // the value, as the loader reads it
  uint32_t Line;       // the key's line, or the section's when the key is missing
  bool Present;
  const char* Count = nullptr;  // of a numbered key: the key that counts it
};

// What an action and a group share: a line of their list names the
// section they are loaded from, whose keys a table tells.
struct TListedModel {
  uint32_t ListLine;  // its line in the list
  std::string SectionName;
  int Section;    // place in the file of the section loaded, or -1
  uint32_t Line;  // of the section's header, or the list line
  std::string Name;
  bool FirstOfName = false;           // the one its name finds
  const TScriptKeys* Keys = nullptr;  // null for an action of no registered kind
  std::vector<TNameRef> Next;         // the keys that name the next action
  std::vector<TNameRef> Groups;       // the keys that name a group ("Group%d" below GroupCount)
};

struct TActionModel : TListedModel {
  std::string TypeWord;
  std::string Kind;  // the type word as registered, or empty: a plain action
};

struct TGroupModel : TListedModel {};

// Where a file path or a string name is written.
struct TTextRef {
  std::string Value;
  uint32_t Line;
  std::string Key;    // "Installer0_ExePath"
  std::string Owner;  // the item that holds it: "group \"Tools\""
  std::string Item;   // that item's name: "Tools"
  TKeyRole Role;
  // How to name the key in a message: "Installer0_ExePath of group \"Tools\"".
  std::string What() const { return Key + " of " + Owner; }
};

// The language sections, in the order of the string pool's table, and the
// language of each as the findings name it ("French" for "Strings_French").
constexpr int LanguageCount = sizeof(TStringPool::Languages) / sizeof(TStringPool::Languages[0]);
inline const char* LanguageSection(int i) { return TStringPool::Languages[i].Section; }
std::string_view LanguageName(int i);

// "; did you mean X?" for a name nothing is called: the name that differs
// from it only in letter case, said so (what: "Action", "Group"), else the
// nearest one, else nothing. what null: letter case does not matter, so
// such a name is not written.
std::string NameHint(const std::string& target, const std::vector<std::string_view>& names, const char* what);

// Whether a key of a table (or of a table it derives from) is known: a
// name of it, or a numbered key's name with a number.
bool IsKnownKey(const TScriptKeys& keys, std::string_view key);
// The number of a numbered key's name: "Group12" and "Group%d" give 12.
// Digits without a leading zero, as the loaders write the numbers they ask
// for; -1 for any other name.
long long KeyNumber(std::string_view key, const char* pattern);

struct TMediumModel {
  // text: the configuration's bytes, converted as the program converts
  // them when it loads the file.
  explicit TMediumModel(const std::string& text) : Ini(ScriptTextToUtf8(text)) {}

  TIniFileLines Ini;
  std::vector<TDiagnostic> Diagnostics;
  // id: the kind of finding, one of checker/Findings.h.
  void Report(TSeverity severity, const char* id, uint32_t line, std::string message) {
    Diagnostics.push_back(TDiagnostic{line, severity, std::move(message), id});
  }
  void Note(const char* id, uint32_t line, std::string message) {
    Report(TSeverity::Note, id, line, std::move(message));
  }
  void Warn(const char* id, uint32_t line, std::string message) {
    Report(TSeverity::Warning, id, line, std::move(message));
  }
  void Fail(const char* id, uint32_t line, std::string message) {
    Report(TSeverity::Error, id, line, std::move(message));
  }

  std::vector<TActionModel> Actions;
  std::vector<TGroupModel> Groups;
  std::unordered_map<std::string, size_t> ActionByName;  // exact name -> first action
  std::unordered_map<std::string, size_t> GroupByName;   // exact name -> first group
  bool HasFirstAction = false;
  TNameRef FirstAction;
  // The row of the language table that "FallbackLanguage" names, or -1:
  // none, or a value the program ignores.
  int Fallback = -1;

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
  void CheckFallback(int main);
  // Places the list's line i in the file and reads nothing more; kind
  // and missing word the warnings.
  void PlaceListed(TListedModel& model, const TSectionValues& values, int i,
                   const std::vector<TIniFileLines::TStoredLine>& lines, const char* prefix, const char* kind,
                   const char* missing);
  void BuildActions();
  void BuildGroups();
  void CheckSections();
  void ReadAction(TActionModel& action);
  void ReadGroup(TGroupModel& group);

  // By the item's key table (checker/MediumModelKeys.cpp).
  // Warns of every key of the section the table does not know.
  void CheckKeys(int section, const TScriptKeys& keys, const std::string& what);
  // Reads what the item's keys name and checks their values; owner names
  // the item in findings ("action \"Run\"").
  void ReadKeys(TListedModel& item, const std::string& owner);
  void ReadNumbered(TListedModel& item, const TScriptKeys& table, const TScriptKey& count, const std::string& owner);
  void CheckInteger(const TIniFileLines::TStoredLine* line, const TScriptKey& key);
  void CheckFlag(const TIniFileLines::TStoredLine* line, const TScriptKey& key);
  void CheckRootKey(const TIniFileLines::TStoredLine* line, const TScriptKey& key);
  void CheckRegistryView(const TListedModel& item, const TIniFileLines::TStoredLine* line, const TScriptKey& key);
  void CheckNumbered(int section, const TScriptKeys& table, const TScriptKey& count, int countValue);
  std::unordered_set<int> FRead;  // sections some loader reads
};
