#pragma once
// The script's schema: which keys a section holds and what each value is to
// the program. Every class that reads a section declares its keys in one
// table next to its code (the action kinds, the installer group, the run
// controller's main section) and reads them by their entries, so a key's
// name is written once. The medium checker and the authoring reference's
// test walk the same tables: a key added to a table is known to them with
// no other change.
//
// The tables are part of the shipped program, so they stay small: constant
// arrays of three-field entries, built at compile time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// What a key's value is to the program.
enum class TKeyRole : uint8_t {
  Kind,           // the type word of an action kind, in any letter case
  ItemName,       // the name its action or group is found by, exactly
  NextAction,     // the name of the action that runs next
  GroupName,      // the name of an installer group, exactly
  StringName,     // the name of a text of the string pool that the users see
  ParamsString,   // a string name whose text is the parameters of a program to start
  Caption,        // a string name, or exactly "-": a separator entry
  Program,        // the path of a program to start, used as written
  ProgramString,  // a string name whose text is the path of a program to start
  Document,       // the path of a document to open, or a web or mail address, used as written
  Picture,        // the path of a picture file, used as written
  Picture16,      // as Picture, but read only on screens of fewer than 256 colours
  Integer,        // an integer (StrToIntDef); Default when missing
  Count,          // an integer: how many of its table's numbered keys are read
  Flag,           // on only for the exact value FlagOnText
  RootKey,        // a registry root key's name, exactly; Default: the place in
                  // TDetectProgramAction::RootKeyNames of the one taken otherwise
  RegistryView,   // "32" or "64", exactly; Default: the place in
                  // TDetectProgramAction::ViewNames of the one taken otherwise
  Text,           // plain text used as written: a registry path, a value name, parameters
};

// One key. A numbered key ("Group%d", "Installer%d_ExePath") holds "%d"
// where its number goes, and its keys from number 0 up to the value of its
// table's Count key, less one, are read.
struct TScriptKey {
  const char* Name;
  TKeyRole Role;
  int16_t Default;
};

// The keys of one kind of section. Base: the table of the class it derives
// from, whose keys its sections hold as well (read first), or null.
struct TScriptKeys {
  const TScriptKey* Keys;
  uint8_t Count;
  const TScriptKeys* Base;
  const TScriptKey* begin() const { return Keys; }
  const TScriptKey* end() const { return Keys + Count; }
};

template <size_t N>
constexpr TScriptKeys KeyTable(const TScriptKey (&keys)[N], const TScriptKeys* base) {
  return TScriptKeys{keys, static_cast<uint8_t>(N), base};
}

// Where a numbered key's number goes.
constexpr char NumberMark[] = "%d";
inline bool IsNumberedKey(const char* name) { return std::strstr(name, NumberMark) != nullptr; }
// The key of one number: "Group%d" and 2 give "Group2".
std::string NumberedKey(const char* pattern, int number);

// The one value that turns a flag on: "true", "1" or "yes" leave it off.
extern const char FlagOnText[];
