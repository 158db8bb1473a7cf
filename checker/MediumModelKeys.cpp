// Reading a section by its key table: the checker knows no key of its own.
// The table of an action's kind (with the tables it derives from) or of the
// installer group says which keys a section may hold and what each value
// is: a next action (an edge of the chain), a group name, a string name, a
// program or picture path, an integer, a flag, a root key, or numbered keys
// below a count. A key added to a table is checked with no change here.
#include <algorithm>
#include <climits>

#include "actions/DetectProgramActions.h"
#include "checker/CheckerText.h"
#include "checker/MediumModel.h"
#include "engine/LoadLimits.h"
#include "menus/InstallDialogActions.h"
#include "menus/InstallerGroups.h"
#include "platform/Text.h"

namespace {

// What the program makes of a value it cannot use, in the findings' words:
// an integer that is none (or is negative), a flag that is not quite on. A
// key without words here is reported without them.
struct TConsequence {
  // The pair of table and index is resolved to an address when a finding is made, so Key must be a
  // valid index into Table->Keys.
  const TScriptKeys* Table;
  uint8_t Key;
  const char* Text;
};
const TConsequence Consequences[] = {
    {&TInstallerGroup::Keys, TInstallerGroup::CountKey, "the group has no installers"},
    {&TInstallDlgAction::Keys, TInstallDlgAction::SpaceBetweenGroupsKey, "no space between the groups"},
    {&TInstallDlgAction::Keys, TInstallDlgAction::GroupCountKey, "the menu has no groups"},
    {&TInstallDlgAction::Keys, TInstallDlgAction::StayOpenKey, "keeps the menu open"},
};

// Matches by the address of the key and not by its name. A derived table that names the same key
// again has another TScriptKey object, for which this returns null, and callers must cope with
// null.
const char* Consequence(const TScriptKey& key) {
  for (const TConsequence& consequence : Consequences)
    if (&consequence.Table->Keys[consequence.Key] == &key) return consequence.Text;
  return nullptr;
}

// A kind's tables, the first base first: the order in which its section's
// keys are read.
std::vector<const TScriptKeys*> Tables(const TScriptKeys& keys) {
  std::vector<const TScriptKeys*> tables;
  // Inserting at the front turns the walk from derived to base around: for a table A with base B
  // the walk meets A, then B, and the result is B, A.
  for (const TScriptKeys* table = &keys; table; table = table->Base) tables.insert(tables.begin(), table);
  return tables;
}

// What comes before and after the number in a numbered key.
std::string_view Prefix(const char* pattern) {
  // The pattern must contain NumberMark, since the result of strstr is used without a test for
  // null. Callers ask IsNumberedKey first.
  return std::string_view(pattern, std::strstr(pattern, NumberMark) - pattern);
}
// Minus one leaves out the terminating zero that sizeof counts, so NumberMark has to stay a
// character array; for a pointer sizeof would give another number.
std::string_view Suffix(const char* pattern) { return std::strstr(pattern, NumberMark) + sizeof(NumberMark) - 1; }

// An absent key still yields a reference, with an empty value and the caller's line number to
// report at. The last field tells it apart from a key written with an empty value.
TNameRef Ref(std::string key, const TIniFileLines::TStoredLine* line, uint32_t otherwise) {
  return TNameRef{std::move(key), line ? std::string(line->Value()) : std::string(), line ? line->Number : otherwise,
                  line != nullptr};
}

TTextRef TextRef(const TIniFileLines::TStoredLine& line, std::string key, const std::string& owner,
                 const std::string& item, TKeyRole role) {
  return TTextRef{std::string(line.Value()), line.Number, std::move(key), owner, item, role};
}

}  // namespace

// Returns the number written between the pattern's prefix and suffix, or -1 when the key does not
// fit. As 0 is a valid number, callers must test for a negative result and not for zero.
long long KeyNumber(std::string_view key, const char* pattern) {
  const std::string_view prefix = Prefix(pattern), suffix = Suffix(pattern);
  // The length test comes first: it guarantees at least one character for the number and keeps
  // prefix and suffix from overlapping, so the substr calls below stay within the key.
  if (key.size() <= prefix.size() + suffix.size() || !StartsWithName(key, prefix) ||
      !AnsiSameText(key.substr(key.size() - suffix.size()), suffix))
    return -1;
  const std::string_view digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
  // Nine digits at most keep the number below 1000000000, within an int as well. A leading zero is
  // refused, so each number has one spelling: "7" fits and "07" does not, while a lone "0" does.
  if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return -1;
  long long n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    // For the digits "12" n goes from 0 to 1 and then to 1 * 10 + 2 = 12.
    n = n * 10 + (c - '0');
  }
  return n;
}

// A numbered key is known here whatever its number, as no count is looked at; CheckNumbered
// reports those at or above the count. Bases are searched too, so a derived table need not repeat
// their keys.
bool IsKnownKey(const TScriptKeys& keys, std::string_view key) {
  for (const TScriptKeys* table = &keys; table; table = table->Base)
    for (const TScriptKey& known : *table)
      if (IsNumberedKey(known.Name) ? KeyNumber(key, known.Name) >= 0 : AnsiSameText(key, known.Name)) return true;
  return false;
}

void TMediumModel::CheckKeys(int section, const TScriptKeys& keys, const std::string& what) {
  for (const TIniFileLines::TStoredLine& line : Lines(section)) {
    // A line without a name has NameLength npos and is passed over before Name() is asked for.
    if (line.NameLength == std::string_view::npos || IsKnownKey(keys, line.Name())) continue;
    Warn(Finding::UnknownKey, line.Number, Concat({"key ", Quoted(line.Name()), " is read by nothing in ", what}));
  }
}

// Sorts each value by its key's role into the item's own lists (Next, Groups) or the model's
// (StringRefs, FileStrings, Files, Pictures), and checks the values that can be judged on the
// spot.
void TMediumModel::ReadKeys(TListedModel& item, const std::string& owner) {
  // Negative for an item without a section. The findings about absent programs and documents below
  // test for that, so such an item is not blamed for each key it lacks.
  const int s = item.Section;
  // A derived table may name a key of its base again, for another default:
  // the key is read once, as the base reads it.
  std::vector<std::string_view> seen;
  for (const TScriptKeys* table : Tables(*item.Keys)) {
    // Starts anew for each table: numbered keys are read with the count of their own table. A
    // count key already seen in a base is skipped before the switch, so it does not set this for
    // the derived table.
    const TScriptKey* count = nullptr;
    for (const TScriptKey& key : *table) {
      if (IsNumberedKey(key.Name)) continue;  // read below their count
      if (std::any_of(seen.begin(), seen.end(), [&](std::string_view name) { return AnsiSameText(name, key.Name); }))
        continue;
      seen.push_back(key.Name);
      const TIniFileLines::TStoredLine* line = Key(s, key.Name);
      // Absent and empty are different cases below: an empty value is not collected, but the
      // finding for a missing program or document is made only when there is no line at all.
      const bool given = line && !line->Value().empty();
      switch (key.Role) {
        case TKeyRole::NextAction:
          item.Next.push_back(Ref(key.Name, line, item.Line));
          break;
        case TKeyRole::GroupName:
          item.Groups.push_back(Ref(key.Name, line, item.Line));
          break;
        case TKeyRole::StringName:
        case TKeyRole::ParamsString:
        case TKeyRole::Caption:
          // The separator's caption is a mark and not the name of a string, so it must not be
          // looked up as one.
          if (given && (key.Role != TKeyRole::Caption || line->Value() != SeparatorCaption))
            StringRefs.push_back(TextRef(*line, key.Name, owner, item.Name, key.Role));
          break;
        case TKeyRole::Program:
        case TKeyRole::ProgramString:
        case TKeyRole::Picture:
        case TKeyRole::Picture16:
          if (given) {
            const TTextRef ref = TextRef(*line, key.Name, owner, item.Name, key.Role);
            // A ProgramString holds the name of a string whose text is the path. It therefore goes
            // to StringRefs, to be checked as a name, and to FileStrings, while a direct path goes
            // to Files.
            if (key.Role == TKeyRole::ProgramString) {
              StringRefs.push_back(ref);
              FileStrings.push_back(ref);
            } else {
              Files.push_back(ref);
            }
            if (key.Role == TKeyRole::Picture || key.Role == TKeyRole::Picture16) Pictures.push_back(ref.Value);
          } else if (!line && key.Role != TKeyRole::Picture && key.Role != TKeyRole::Picture16 && s >= 0) {
            Warn(Finding::NoProgram, item.Line, Concat({owner, " has no ", key.Name, ": it starts nothing"}));
          }
          break;
        case TKeyRole::Document:
          if (given)
            Files.push_back(TextRef(*line, key.Name, owner, item.Name, key.Role));
          else if (!line && s >= 0)
            Warn(Finding::NoProgram, item.Line, Concat({owner, " has no ", key.Name, ": it opens nothing"}));
          break;
        case TKeyRole::Count:
          count = &key;
          CheckInteger(line, key);
          break;
        case TKeyRole::Integer:
          CheckInteger(line, key);
          break;
        case TKeyRole::Flag:
          CheckFlag(line, key);
          break;
        case TKeyRole::RootKey:
          CheckRootKey(line, key);
          break;
        case TKeyRole::RegistryView:
          CheckRegistryView(item, line, key);
          break;
        case TKeyRole::Kind:
        case TKeyRole::ItemName:
        case TKeyRole::Text:
          break;
      }
    }
    // Done after the loop because the count may stand anywhere in its table, and the numbered keys
    // can only be read once it is found.
    if (count) ReadNumbered(item, *table, *count, owner);
  }
}

void TMediumModel::ReadNumbered(TListedModel& item, const TScriptKeys& table, const TScriptKey& count,
                                const std::string& owner) {
  const int s = item.Section;
  if (s < 0) return;
  // The same fallback as for any integer: a count that is no number becomes the key's default.
  // Zero or a negative count runs the loop below not once.
  const int n = StrToIntDef(Value(s, count.Name), count.Default);
  CheckNumbered(s, table, count, n);
  // A count beyond the limit is refused at load and reported there; only
  // the keys actually written count then.
  for (int i = 0; i < n && i < MaxListCount; ++i) {
    // These four describe one entry and must be reset for each i, or an entry without a program
    // would pass on the strength of the one before it.
    const TIniFileLines::TStoredLine* caption = nullptr;
    const TIniFileLines::TStoredLine* other = nullptr;
    const TScriptKey* program = nullptr;
    bool started = false;
    for (const TScriptKey& key : table) {
      if (!IsNumberedKey(key.Name)) continue;
      const std::string name = NumberedKey(key.Name, i);
      const TIniFileLines::TStoredLine* line = Key(s, name);
      const bool given = line && !line->Value().empty();
      switch (key.Role) {
        case TKeyRole::GroupName:
          if (!line && n > MaxListCount) break;
          item.Groups.push_back(Ref(name, line, item.Line));
          // Must follow the push_back directly, as it completes the reference just added with the
          // name of the count that asks for it.
          item.Groups.back().Count = count.Name;
          break;
        case TKeyRole::NextAction:
          item.Next.push_back(Ref(name, line, item.Line));
          break;
        case TKeyRole::Program:
        case TKeyRole::ProgramString:
          // Remembered even when the key is absent, because the finding below has to name the key
          // that is missing.
          program = &key;
          started = given;
          if (!given) break;
          if (key.Role == TKeyRole::ProgramString) {
            StringRefs.push_back(TextRef(*line, name, owner, item.Name, key.Role));
            FileStrings.push_back(StringRefs.back());
          } else {
            Files.push_back(TextRef(*line, name, owner, item.Name, key.Role));
          }
          break;
        case TKeyRole::Caption:
          caption = line;
          if (given && line->Value() != SeparatorCaption)
            StringRefs.push_back(TextRef(*line, name, owner, item.Name, key.Role));
          break;
        default:
          // Keeps the first such line only, as the place to report an entry that has no caption.
          if (line && !other) other = line;
          if (given && (key.Role == TKeyRole::StringName || key.Role == TKeyRole::ParamsString))
            StringRefs.push_back(TextRef(*line, name, owner, item.Name, key.Role));
          break;
      }
    }
    // An entry of a menu that has keys but no program: choosing it starts
    // nothing (a separator is not chosen).
    const bool separator = caption && caption->Value() == SeparatorCaption;
    // An entry with neither caption nor other keys is left to CheckNumbered, which reports it as
    // empty. The test also guarantees that one of the two pointers is set for the line number.
    if (program && !started && !separator && (caption || other))
      Warn(Finding::NoProgram, (caption ? caption : other)->Number,
           Concat({"installer ", IntToStr(i), " of ", owner, " has no ", NumberedKey(program->Name, i),
                   ": choosing it starts nothing"}));
  }
}

void TMediumModel::CheckInteger(const TIniFileLines::TStoredLine* line, const TScriptKey& key) {
  if (!line) return;
  const std::string value(line->Value());
  const char* meaning = Consequence(key);
  // Two different defaults tell a failed conversion from a real value: "abc" gives INT32_MIN and
  // then INT32_MAX, so both tests hold, while "-2147483648" gives INT32_MIN both times and fails
  // the second.
  if (StrToIntDef(value, INT32_MIN) == INT32_MIN && StrToIntDef(value, INT32_MAX) == INT32_MAX)
    Warn(Finding::NotAnInteger, line->Number,
         Concat({key.Name, " ", Quoted(value), " is not an integer: it counts as ", IntToStr(key.Default),
                 meaning ? ", " : "", meaning ? meaning : ""}));
  else if (StrToIntDef(value, 0) < 0 && meaning)
    Warn(Finding::NotAnInteger, line->Number, Concat({key.Name, " ", Quoted(value), " is negative: ", meaning}));
}

void TMediumModel::CheckFlag(const TIniFileLines::TStoredLine* line, const TScriptKey& key) {
  if (!line || line->Value() == FlagOnText) return;
  // Values an author may well mean as on.
  const std::string folded = FoldedName(line->Value());
  // Other values, such as "no", are off without a finding. The exact text has already returned
  // above, so a match with FlagOnText here differs from it in spelling only.
  if (folded == FoldedName(FlagOnText) || folded == "yes" || folded == "1" || folded == "on" || folded == "y") {
    const char* meaning = Consequence(key);
    Warn(Finding::FlagOff, line->Number,
         Concat({key.Name, " ", Quoted(line->Value()), " is off: only the exact value ", Quoted(FlagOnText), " ",
                 meaning ? meaning : "turns it on"}));
  }
}

void TMediumModel::CheckRootKey(const TIniFileLines::TStoredLine* line, const TScriptKey& key) {
  if (!line) return;
  std::string names;
  // The list of names is gathered during the search and used only if no name matches. The
  // comparison is exact, so a name in other letter case is reported.
  for (const auto& root : TDetectProgramAction::RootKeyNames) {
    if (line->Value() == root.Name) return;
    names += Concat({names.empty() ? "" : ", ", root.Name});
  }
  Warn(Finding::BadRootKey, line->Number,
       Concat({key.Name, " ", Quoted(line->Value()), " is none of ", names,
               " (written exactly so): ", TDetectProgramAction::RootKeyNames[key.Default].Name, " is read"}));
}

// A written value is checked for its spelling only. The advice about the 64-bit view is given only
// when the key is absent, so writing either view silences it.
void TMediumModel::CheckRegistryView(const TListedModel& item, const TIniFileLines::TStoredLine* line,
                                     const TScriptKey& key) {
  const char* const* names = TDetectProgramAction::ViewNames;
  if (line) {
    if (line->Value() != names[0] && line->Value() != names[1])
      Warn(Finding::BadRegistryView, line->Number,
           Concat({key.Name, " ", Quoted(line->Value()), " is neither ", names[0], " nor ", names[1],
                   " (written exactly so): the ", names[key.Default], "-bit view is read"}));
    return;
  }
  // Only HKEY_LOCAL_MACHINE\Software differs between the views.
  const auto& keys = TDetectProgramAction::Keys.Keys;
  const int s = item.Section;
  // Root key and path are looked up under the names in TDetectProgramAction's table, so a table of
  // another kind that uses this role would need those same names.
  if (s < 0 || TDetectProgramAction::RootKeyFromName(Value(s, keys[TDetectProgramAction::RootKeyKey].Name)) !=
                   Platform::HKeyLocalMachine)
    return;
  const TIniFileLines::TStoredLine* path = Key(s, keys[TDetectProgramAction::KeyKey].Name);
  std::string folded = path ? FoldedName(path->Value()) : "";
  // One leading backslash is dropped, so "\Software\Player" is treated like "Software\Player".
  if (!folded.empty() && folded[0] == '\\') folded.erase(0, 1);
  // The nine characters include the backslash, so "SoftwareTools" does not match. A missing path
  // leaves folded empty and returns here too, which is why path can be used below without a test.
  if (folded != "software" && folded.compare(0, 9, "software\\") != 0) return;
  Note(Finding::NoRegistryView, path->Number,
       Concat({path->Name(), " ", Quoted(path->Value()),
               " of HKEY_LOCAL_MACHINE is read in the 32-bit view, where "
               "32-bit setups write: write RegistryView=64 for a 64-bit product"}));
}

// Compares the numbers written in the section with the count, in both directions: keys the count
// does not reach, and entries below the count without a key.
void TMediumModel::CheckNumbered(int section, const TScriptKeys& table, const TScriptKey& count, int countValue) {
  const TIniFileLines::TStoredLine* countLine = Key(section, count.Name);
  const std::string countText = Concat({count.Name, "=", countLine ? countLine->Value() : std::string_view("0")});
  // A missing numbered group name or next action is reported as a name
  // that finds nothing; other numbered keys report the gap here.
  bool gaps = true;
  const char* first = nullptr;
  for (const TScriptKey& key : table) {
    if (!IsNumberedKey(key.Name)) continue;
    if (!first) first = key.Name;
    gaps = gaps && key.Role != TKeyRole::GroupName && key.Role != TKeyRole::NextAction;
  }
  // The first numbered key stands for all of them in the messages. A table with a count must
  // therefore have at least one numbered key, or first would be null here.
  const std::string_view prefix = Prefix(first);
  // Stays empty for a count that is zero, negative or above MaxListCount. That keeps a huge count
  // from claiming memory and also switches off the search for gaps at the end.
  std::vector<bool> present(static_cast<size_t>(countValue > 0 && countValue <= MaxListCount ? countValue : 0));
  for (const TIniFileLines::TStoredLine& line : Lines(section)) {
    if (line.NameLength == std::string_view::npos) continue;
    long long n = -1;
    // KeyNumber gives -1 for each pattern that does not fit, so the maximum is the number from one
    // that does, and stays -1 if the line is no numbered key of this table.
    for (const TScriptKey& key : table)
      if (IsNumberedKey(key.Name)) n = std::max(n, KeyNumber(line.Name(), key.Name));
    if (n < 0) continue;
    // Numbers start at 0: with a count of 3 the entries 0 to 2 are read, and a key numbered 3 is
    // already ignored.
    if (n >= countValue)
      Warn(Finding::IgnoredKey, line.Number,
           Concat({"key ", Quoted(line.Name()), " is ignored: ", countText, " reads ",
                   countValue > 0 ? Concat({prefix, "0 to ", prefix, IntToStr(countValue - 1)}) : "none"}));
    else if (static_cast<size_t>(n) < present.size())
      present[static_cast<size_t>(n)] = true;
  }
  if (!gaps) return;
  // With a count of 3 and keys for 0 and 2, only entry 1 is reported. One key of any numbered
  // pattern is enough to make an entry present. Without a count line the finding goes to the
  // section's header.
  for (size_t i = 0; i < present.size(); ++i)
    if (!present[i])
      Warn(Finding::EmptyEntry, countLine ? countLine->Number : Ini.SectionLineNumber(section),
           Concat({countText, " but there are no keys for ", prefix, IntToStr(static_cast<long long>(i)),
                   ": the menu shows an empty entry"}));
}
