// Building the checker's model: the sections each loader reads, as it reads
// them, with the line of every key that matters. What the structure alone
// shows (repeated sections and keys, sections nothing reads, keys no action
// kind reads, values the program takes otherwise than they look) is
// reported on the way.
#include "checker/MediumModel.h"

#include <algorithm>

#include "checker/CheckerText.h"
#include "engine/LoadLimits.h"
#include "engine/PelmoraActions.h"
#include "engine/PelmoraMain.h"
#include "menus/InstallerGroups.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {
const char* FirstActionKey() { return TPelmora::Keys.Keys[TPelmora::FirstActionKey].Name; }
const char* FallbackKey() { return TPelmora::Keys.Keys[TPelmora::FallbackLanguageKey].Name; }
}  // namespace

// Takes what follows the first "_" as a view into the table's own text, so nothing is copied.
// Without a "_", find gives npos, adding one wraps to 0, and the whole section name is returned.
std::string_view LanguageName(int i) {
  const char* section = LanguageSection(i);
  return std::string_view(section).substr(std::string_view(section).find('_') + 1);
}

// Copies the section's lines on the first request and answers later ones from FLines. The map
// keeps references to its values valid while other sections are added, so callers may hold the
// result, or a pointer into it, as more sections are read.
const std::vector<TIniFileLines::TStoredLine>& TMediumModel::Lines(int section) {
  auto it = FLines.find(section);
  if (it != FLines.end()) return it->second;
  std::vector<TIniFileLines::TStoredLine>& lines = FLines[section];
  const int count = Ini.StoredLineCount(section);
  lines.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) lines.push_back(Ini.StoredLine(section, i));
  return lines;
}

const TIniFileLines::TStoredLine* TMediumModel::Key(int section, std::string_view name) {
  if (section < 0) return nullptr;
  const std::vector<TIniFileLines::TStoredLine>& lines = Lines(section);
  // Long sections (a group of many installers) get an index, so that
  // looking up each of their keys stays linear in all.
  if (lines.size() > 32) {
    auto index = FIndexes.find(section);
    if (index == FIndexes.end()) {
      index = FIndexes.emplace(section, std::unordered_map<std::string, size_t>()).first;
      for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].NameLength != std::string_view::npos) index->second.emplace(FoldedName(lines[i].Name()), i);
    }
    auto found = index->second.find(FoldedName(name));
    return found == index->second.end() ? nullptr : &lines[found->second];
  }
  for (const TIniFileLines::TStoredLine& line : lines)
    if (line.NameLength != std::string_view::npos && AnsiSameText(line.Name(), name)) return &line;
  return nullptr;
}

void TMediumModel::Build() {
  CheckDuplicates();
  const char* mainSection = TPelmora::MainSection;
  const int main = Ini.SectionIndex(mainSection);
  if (main >= 0) {
    FRead.insert(main);
    CheckKeys(main, TPelmora::Keys, Concat({"[", mainSection, "]"}));
  }
  // The key is read as ReadString reads it: the last line of the name.
  const std::string noAction = "\x01";
  const std::string first = Ini.File().ReadString(mainSection, FirstActionKey(), noAction);
  HasFirstAction = first != noAction;
  uint32_t firstLine = main >= 0 ? Ini.SectionLineNumber(main) : 1;
  if (HasFirstAction)
    for (const TIniFileLines::TStoredLine& line : Lines(main))
      if (line.NameLength != std::string_view::npos && AnsiSameText(line.Name(), FirstActionKey()))
        firstLine = line.Number;
  FirstAction = TNameRef{FirstActionKey(), HasFirstAction ? first : std::string(), firstLine, HasFirstAction};
  if (!HasFirstAction)
    Fail(Finding::NoFirstAction, firstLine,
         main >= 0 ? Concat({"[", mainSection, "] has no ", FirstActionKey(),
                             ": the program starts and ends without running anything"})
                   : Concat({"there is no [", mainSection, "] section with a ", FirstActionKey(),
                             ": the program starts and ends without running anything"}));
  FRead.insert(Ini.SectionIndex(TStringPool::AllLanguagesSection));
  for (int i = 0; i < LanguageCount; ++i) FRead.insert(Ini.SectionIndex(LanguageSection(i)));
  FRead.erase(-1);
  CheckFallback(main);
  BuildGroups();
  BuildActions();
  CheckSections();
}

void TMediumModel::CheckDuplicates() {
  std::unordered_map<std::string, uint32_t> sections;  // folded name -> line of the first header
  const int count = Ini.SectionCount();
  for (int i = 0; i < count; ++i) {
    const std::string_view name = Ini.SectionName(i);
    const auto inserted = sections.emplace(FoldedName(name), Ini.SectionLineNumber(i));
    if (!inserted.second)
      Warn(Finding::RepeatedSection, Ini.SectionLineNumber(i),
           Concat({"section [", name, "] repeats the one at ", LineText(inserted.first->second),
                   ": only the last section of a name is read, the others are ignored"}));
  }
  for (int i = 0; i < count; ++i) {
    const std::string_view name = Ini.SectionName(i);
    if (Ini.SectionIndex(std::string(name)) != i) continue;  // ignored: reported above
    const bool main = AnsiSameText(name, TPelmora::MainSection);
    const bool list = AnsiSameText(name, TPelmoraActionRepository::ListSection) ||
                      AnsiSameText(name, TInstallerGroupRepository::ListSection);
    std::unordered_map<std::string, const TIniFileLines::TStoredLine*> keys;
    for (const TIniFileLines::TStoredLine& line : Lines(i)) {
      if (line.NameLength == std::string_view::npos) {
        if (!list)
          Warn(Finding::BareLine, line.Number, Concat({"line ", Quoted(line.Text), " holds no \"=\" and is ignored"}));
        continue;
      }
      const auto inserted = keys.emplace(FoldedName(line.Name()), &line);
      if (inserted.second) continue;
      const TIniFileLines::TStoredLine& earlier = *inserted.first->second;
      if (main && IsKnownKey(TPelmora::Keys, line.Name())) {
        Warn(Finding::RepeatedKey, line.Number,
             Concat({"key ", Quoted(line.Name()), " repeats the one at ", LineText(earlier.Number),
                     ": this one counts, the earlier one is ignored"}));
        inserted.first->second = &line;
      } else if (list && line.Value() != earlier.Value()) {
        Warn(Finding::RepeatedKey, line.Number,
             Concat({"key ", Quoted(line.Name()), " repeats the one at ", LineText(earlier.Number),
                     ": this line loads the section of that line's value, ", Quoted(earlier.Value()),
                     ", once more, and not ", Quoted(line.Value())}));
      } else {
        Warn(Finding::RepeatedKey, line.Number,
             Concat({"key ", Quoted(line.Name()), " repeats the one at ", LineText(earlier.Number),
                     ": the first one counts, this one is ignored"}));
      }
    }
  }
}

void TMediumModel::CheckFallback(int main) {
  // Read as ReadString reads it: the last line of the name.
  const TIniFileLines::TStoredLine* line = nullptr;
  if (main >= 0)
    for (const TIniFileLines::TStoredLine& candidate : Lines(main))
      if (candidate.NameLength != std::string_view::npos && AnsiSameText(candidate.Name(), FallbackKey()))
        line = &candidate;
  if (!line) return;
  const std::string value(line->Value());
  const std::string start = Concat({FallbackKey(), " ", Quoted(value)});
  Fallback = TStringPool::FallbackIndex(value);
  std::vector<std::string_view> present;  // the languages the medium has a section of
  for (int i = 0; i < LanguageCount; ++i)
    if (Ini.SectionIndex(LanguageSection(i)) >= 0) present.push_back(LanguageName(i));
  std::string listed;
  for (std::string_view name : present) listed += Concat({listed.empty() ? "" : ", ", name});
  const std::string choice = present.empty() ? std::string() : Concat({" (the medium's languages: ", listed, ")"});
  if (Fallback < 0) {
    std::vector<std::string_view> table;
    for (int i = 0; i < LanguageCount; ++i) table.push_back(LanguageName(i));
    const std::string hint = NameHint(value, table, nullptr);
    Fail(Finding::UnknownFallback, line->Number,
         Concat({start,
                 " names no language the program knows: it is ignored, and a text a language lacks is "
                 "empty for its users",
                 hint.empty() ? choice : hint}));
    return;
  }
  if (Ini.SectionIndex(LanguageSection(Fallback)) >= 0) return;
  Fail(Finding::UnknownFallback, line->Number,
       Concat({start, " names no section of the medium: there is no [", LanguageSection(Fallback),
               "], so a text a language lacks is empty for its users", choice}));
}

// values and lines must come from the same list section, so that entry i of one is line i of the
// other. Name is not set here; the caller reads it from the section found.
void TMediumModel::PlaceListed(TListedModel& model, const TSectionValues& values, int i,
                               const std::vector<TIniFileLines::TStoredLine>& lines, const char* prefix,
                               const char* kind, const char* missing) {
  const TIniFileLines::TStoredLine& line = lines[static_cast<size_t>(i)];
  model.ListLine = line.Number;
  // The value is looked up by the line's name, not taken from line i itself, so a repeated name
  // gives the first line's value again.
  model.SectionName = std::string(prefix) + values.Values(values.Names(i));
  model.Section = Ini.SectionIndex(model.SectionName);
  // An item without a section borrows its list line, so later findings still have a place to point
  // to.
  model.Line = model.Section >= 0 ? Ini.SectionLineNumber(model.Section) : model.ListLine;
  if (line.NameLength == std::string_view::npos)
    Warn(Finding::BareLine, model.ListLine,
         Concat({"line ", Quoted(line.Text), " holds no \"=\": it adds ", kind, " from the section [",
                 model.SectionName, "]"}));
  // The item is kept even so, and the caller adds it to the model with an empty name. A section
  // that exists is marked as read, which keeps CheckSections from calling it unlisted.
  if (model.Section < 0)
    Warn(Finding::MissingSection, model.ListLine,
         Concat({"there is no section [", model.SectionName, "]: this line adds ", missing}));
  else
    FRead.insert(model.Section);
}

void TMediumModel::BuildGroups() {
  const char* listSection = TInstallerGroupRepository::ListSection;
  // Without a single line the list is no list at all.
  if (!Ini.File().SectionExists(listSection)) return;
  const int list = Ini.SectionIndex(listSection);
  FRead.insert(list);
  TSectionValues values;
  Ini.File().ReadSectionValues(listSection, values);
  const std::vector<TIniFileLines::TStoredLine> lines = Lines(list);
  std::unordered_map<int, size_t> bySection;  // section -> the first group loaded from it
  for (int i = 0; i < values.Count(); ++i) {
    TGroupModel group;
    PlaceListed(group, values, i, lines, TInstallerGroupRepository::SectionPrefix, "a group",
                "an empty group without a name");
    const auto placed = group.Section >= 0 ? bySection.emplace(group.Section, Groups.size()).first : bySection.end();
    if (placed != bySection.end() && placed->second != Groups.size()) {
      const TGroupModel* listed = &Groups[placed->second];
      // The same section loaded once more: one group listed twice, whose
      // keys were checked the first time. (Two lines of one name load the
      // first line's section twice; that line is reported as repeated.)
      group.Name = listed->Name;
      group.Keys = listed->Keys;
      group.FirstOfName = false;
      if (lines[static_cast<size_t>(i)].Value() == values.Values(values.Names(i)))
        Warn(Finding::GroupListedTwice, group.ListLine,
             Concat({"group ", Quoted(group.Name), " is listed twice in [", listSection, "], at ",
                     LineText(listed->ListLine), " and here: it is loaded twice, and menus show only the first"}));
      Groups.push_back(std::move(group));
      continue;
    }
    ReadGroup(group);
    const auto inserted = GroupByName.emplace(group.Name, Groups.size());
    group.FirstOfName = inserted.second;
    if (!inserted.second)
      Warn(Finding::RepeatedGroupName,
           group.Section >= 0 && group.Section != Groups[inserted.first->second].Section ? group.Line : group.ListLine,
           Concat({"group name ", Quoted(group.Name), " is taken by the group at ",
                   LineText(Groups[inserted.first->second].Line), ": menus never show this one"}));
    Groups.push_back(std::move(group));
  }
}

// Expects PlaceListed to have set Section and Line. Without a section the name reads as empty and
// the key checks are skipped, but ReadKeys still runs.
void TMediumModel::ReadGroup(TGroupModel& group) {
  const int s = group.Section;
  const char* nameKey = TInstallerGroup::Keys.Keys[TInstallerGroup::NameKey].Name;
  group.Keys = &TInstallerGroup::Keys;
  group.Name = Value(s, nameKey);
  if (s >= 0) {
    CheckKeys(s, *group.Keys, "an installer group");
    if (!Key(s, nameKey))
      Warn(Finding::NoName, group.Line,
           Concat({"[", group.SectionName, "] has no ", nameKey, ": no menu can name this group"}));
  }
  // A group without its section still names a next action: the empty name.
  ReadKeys(group, Concat({"group ", Quoted(group.Name)}));
}

void TMediumModel::BuildActions() {
  const char* listSection = TPelmoraActionRepository::ListSection;
  const int list = Ini.SectionIndex(listSection);
  if (list < 0) return;
  FRead.insert(list);
  TSectionValues values;
  Ini.File().ReadSectionValues(listSection, values);
  const std::vector<TIniFileLines::TStoredLine> lines = Lines(list);
  for (int i = 0; i < values.Count(); ++i) {
    TActionModel action;
    PlaceListed(action, values, i, lines, TPelmoraActionRepository::SectionPrefix, "an action",
                "an action without a name that ends the run");
    ReadAction(action);
    const auto inserted = ActionByName.emplace(action.Name, Actions.size());
    action.FirstOfName = inserted.second;
    if (!inserted.second) {
      const TActionModel& first = Actions[inserted.first->second];
      Warn(Finding::RepeatedActionName,
           action.Section >= 0 && action.Section != first.Section ? action.Line : action.ListLine,
           Concat({"action name ", Quoted(action.Name), " is taken by the action at ", LineText(first.Line),
                   ": this one never runs"}));
    }
    Actions.push_back(std::move(action));
  }
}

void TMediumModel::ReadAction(TActionModel& action) {
  const int s = action.Section;
  const char* nameKey = TPelmoraAction::Keys.Keys[TPelmoraAction::NameKey].Name;
  const char* typeKey = TPelmoraAction::Keys.Keys[TPelmoraAction::TypeKey].Name;
  action.Name = Value(s, nameKey);
  if (s < 0) return;
  if (!Key(s, nameKey))
    Warn(Finding::NoName, action.Line,
         Concat({"[", action.SectionName, "] has no ", nameKey, ": only an empty action name finds it"}));
  const TIniFileLines::TStoredLine* type = Key(s, typeKey);
  action.TypeWord = type ? std::string(type->Value()) : std::string();
  for (const auto& entry : TPelmoraActionRepository::ActionClasses())
    if (AnsiSameText(entry.TypeWord, action.TypeWord)) {
      action.Kind = entry.TypeWord;
      action.Keys = entry.Keys;
      break;
    }
  if (action.Kind.empty()) {
    std::string known, hint;
    size_t best = 4;
    for (const auto& entry : TPelmoraActionRepository::ActionClasses()) {
      known += Concat({known.empty() ? "" : ", ", entry.TypeWord});
      const size_t distance = NameDistance(action.TypeWord, entry.TypeWord);
      if (!action.TypeWord.empty() && distance < best) {
        best = distance;
        hint = Concat({"; did you mean ", Quoted(entry.TypeWord), "?"});
      }
    }
    if (!type)
      Fail(Finding::NoType, action.Line,
           Concat({"[", action.SectionName, "] has no ", typeKey,
                   ": the action ends the run when it is reached (the types are ", known, ")"}));
    else
      Fail(Finding::UnknownType, type->Number,
           Concat({"type ", Quoted(action.TypeWord), " is not registered: the action ends the run when it is reached",
                   hint, hint.empty() ? Concat({" (the types are ", known, ")"}) : std::string()}));
    return;
  }
  // "an OpenDocument action", "a Question action": the article follows the
  // kind's first letter.
  const bool vowel = !action.Kind.empty() && std::string("AEIOUaeiou").find(action.Kind[0]) != std::string::npos;
  CheckKeys(s, *action.Keys, Concat({vowel ? "an " : "a ", action.Kind, " action"}));
  ReadKeys(action, Concat({"action ", Quoted(action.Name)}));
}

// Reports the sections left over once every loader's sections are in FRead. The name's prefix
// decides the wording: an action or group section that its list does not name is told apart from
// one that belongs to neither.
void TMediumModel::CheckSections() {
  const int count = Ini.SectionCount();
  for (int i = 0; i < count; ++i) {
    const std::string name(Ini.SectionName(i));
    // The second test passes over the earlier sections of a repeated name, which CheckDuplicates
    // has already reported.
    if (FRead.count(i) || Ini.SectionIndex(name) != i) continue;
    const uint32_t line = Ini.SectionLineNumber(i);
    if (StartsWithName(name, TPelmoraActionRepository::SectionPrefix))
      Warn(Finding::UnlistedSection, line,
           Concat({"section [", name, "] is not named by [", TPelmoraActionRepository::ListSection,
                   "]: its action is never loaded"}));
    else if (StartsWithName(name, TInstallerGroupRepository::SectionPrefix))
      Warn(Finding::UnlistedSection, line,
           Concat({"section [", name, "] is not named by [", TInstallerGroupRepository::ListSection,
                   "]: its group is never loaded"}));
    else
      Warn(Finding::UnreadSection, line, Concat({"section [", name, "] is read by nothing"}));
  }
}
