// Building the checker's model: the sections each loader reads, as it reads
// them, with the line of every key that matters. What the structure alone
// shows (repeated sections and keys, sections nothing reads, keys no action
// kind reads, values the program takes otherwise than they look) is
// reported on the way.
#include "checker/MediumModel.h"

#include <algorithm>
#include <climits>

#include "engine/LoadLimits.h"
#include "engine/PelmoraActions.h"
#include "platform/Files.h"
#include "platform/Text.h"

const char* const LanguageSections[6] = {"Strings_English", "Strings_French",  "Strings_German",
                                         "Strings_Spanish", "Strings_Italian", "Strings_Portuguese"};
const char* const LanguageNames[6] = {"English", "French", "German", "Spanish", "Italian", "Portuguese"};

namespace {
const char MainSection[] = "PelmoraMain";
const char FirstActionKey[] = "FirstAction";
const char ActionsListSection[] = "PelmoraActionsList";
const char ActionSectionPrefix[] = "PelmoraAction_";
const char GroupsListSection[] = "InstallerGroupsList";
const char GroupSectionPrefix[] = "InstallerGroup_";
const char AllStringsSection[] = "Strings_All";
const char TrueText[] = "True";
const char SeparatorText[] = "-";

const char DetectProgramKind[] = "DetectProgram";
const char ExecuteProgramKind[] = "ExecuteProgram";
const char YesNoQuestionKind[] = "YesNoQuestion";
const char InstallDialogKind[] = "InstallDialog";
const char InstallDialogXPKind[] = "InstallDialogXP";

const char* const RootKeyNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER",
                                    "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

std::string Quoted(std::string_view text) { return Concat({"\"", text, "\""}); }
std::string Line(uint32_t line) { return Concat({"line ", IntToStr(line)}); }

bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

// "Group12" -> 12 for the prefix "Group": digits without a leading zero,
// as the loaders write the numbers they ask for; -1 otherwise.
long long NumberAfter(std::string_view key, std::string_view prefix, std::string_view suffix) {
  if (key.size() <= prefix.size() + suffix.size() || !StartsWithName(key, prefix) ||
      !SameName(key.substr(key.size() - suffix.size()), suffix))
    return -1;
  const std::string_view digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
  if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return -1;
  long long n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

const char* const InstallerSuffixes[] = {"_ExePath", "_ExeParams", "_Caption"};

bool IsInstallerKey(std::string_view key) {
  for (const char* suffix : InstallerSuffixes)
    if (NumberAfter(key, "Installer", suffix) >= 0) return true;
  return false;
}

bool KnownKey(std::string_view key, std::initializer_list<const char*> keys) {
  for (const char* known : keys)
    if (SameName(key, known)) return true;
  return false;
}

bool KnownMainKey(std::string_view key, const TActionModel*) { return SameName(key, FirstActionKey); }

bool KnownGroupKey(std::string_view key, const TActionModel*) {
  return KnownKey(key, {"Name", "Count", "ActionAfter", "Title", "IconFilePath", "Icon16FilePath"}) ||
         IsInstallerKey(key);
}

bool KnownActionKey(std::string_view key, const TActionModel* action) {
  if (KnownKey(key, {"Type", "Name"})) return true;
  const std::string& kind = action->Kind;
  if (kind == ExecuteProgramKind) return KnownKey(key, {"ExePath", "ExeParameters", "ActionAfter"});
  if (kind == DetectProgramKind)
    return KnownKey(key, {"RootKey", "Key", "ValueName", "ActionIfExists", "ActionIfNotExists"});
  if (kind == YesNoQuestionKind) return KnownKey(key, {"Question", "Title", "ActionIfYes", "ActionIfNo"});
  if (kind == InstallDialogKind || kind == InstallDialogXPKind) {
    if (kind == InstallDialogXPKind && SameName(key, "HeaderCaption")) return true;
    return KnownKey(key, {"Title", "Caption", "InstallButtonCaption", "ExitButtonCaption", "StayOpen",
                          "SpaceBetweenGroups", "GroupCount"}) ||
           NumberAfter(key, "Group", "") >= 0;
  }
  return true;  // a plain action reads nothing more; its type is reported
}

// Edit distance, for the hint on a misspelt type word.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const bool same = FoldedName(a.substr(i - 1, 1)) == FoldedName(b.substr(j - 1, 1));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}
}  // namespace

std::string FoldedName(std::string_view name) {
  const unsigned char* fold = Platform::AnsiLowerCaseTable();
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
  return folded;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const unsigned char* fold = Platform::AnsiLowerCaseTable();
  for (size_t i = 0; i < a.size(); ++i)
    if (fold[static_cast<unsigned char>(a[i])] != fold[static_cast<unsigned char>(b[i])]) return false;
  return true;
}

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
    if (line.NameLength != std::string_view::npos && SameName(line.Name(), name)) return &line;
  return nullptr;
}

void TMediumModel::Build() {
  CheckDuplicates();
  const int main = Ini.SectionIndex(MainSection);
  if (main >= 0) {
    FRead.insert(main);
    CheckKeys(main, "[PelmoraMain]", KnownMainKey, nullptr);
  }
  // The key is read as ReadString reads it: the last line of the name.
  const std::string noAction = "\x01";
  const std::string first = Ini.File().ReadString(MainSection, FirstActionKey, noAction);
  HasFirstAction = first != noAction;
  uint32_t firstLine = main >= 0 ? Ini.SectionLineNumber(main) : 1;
  if (HasFirstAction)
    for (const TIniFileLines::TStoredLine& line : Lines(main))
      if (line.NameLength != std::string_view::npos && SameName(line.Name(), FirstActionKey)) firstLine = line.Number;
  FirstAction = TNameRef{FirstActionKey, HasFirstAction ? first : std::string(), firstLine, HasFirstAction};
  if (!HasFirstAction)
    Fail(firstLine, main >= 0 ? "[PelmoraMain] has no FirstAction: the program starts and ends without running anything"
                              : "there is no [PelmoraMain] section with a FirstAction: the program starts and ends "
                                "without running anything");
  for (const char* section : {AllStringsSection, LanguageSections[0], LanguageSections[1], LanguageSections[2],
                              LanguageSections[3], LanguageSections[4], LanguageSections[5]}) {
    const int index = Ini.SectionIndex(section);
    if (index >= 0) FRead.insert(index);
  }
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
      Warn(Ini.SectionLineNumber(i), Concat({"section [", name, "] repeats the one at ", Line(inserted.first->second),
                                             ": only the last section of a name is read, the others are ignored"}));
  }
  for (int i = 0; i < count; ++i) {
    const std::string_view name = Ini.SectionName(i);
    if (Ini.SectionIndex(std::string(name)) != i) continue;  // ignored: reported above
    const bool main = SameName(name, MainSection);
    const bool list = SameName(name, ActionsListSection) || SameName(name, GroupsListSection);
    std::unordered_map<std::string, const TIniFileLines::TStoredLine*> keys;
    for (const TIniFileLines::TStoredLine& line : Lines(i)) {
      if (line.NameLength == std::string_view::npos) {
        if (!list) Warn(line.Number, Concat({"line ", Quoted(line.Text), " holds no \"=\" and is ignored"}));
        continue;
      }
      const auto inserted = keys.emplace(FoldedName(line.Name()), &line);
      if (inserted.second) continue;
      const TIniFileLines::TStoredLine& earlier = *inserted.first->second;
      if (main && SameName(line.Name(), FirstActionKey)) {
        Warn(line.Number, Concat({"key ", Quoted(line.Name()), " repeats the one at ", Line(earlier.Number),
                                  ": this one counts, the earlier one is ignored"}));
        inserted.first->second = &line;
      } else if (list && line.Value() != earlier.Value()) {
        Warn(line.Number, Concat({"key ", Quoted(line.Name()), " repeats the one at ", Line(earlier.Number),
                                  ": this line loads the section of that line's value, ", Quoted(earlier.Value()),
                                  ", once more, and not ", Quoted(line.Value())}));
      } else {
        Warn(line.Number, Concat({"key ", Quoted(line.Name()), " repeats the one at ", Line(earlier.Number),
                                  ": the first one counts, this one is ignored"}));
      }
    }
  }
}

void TMediumModel::PlaceListed(TListedModel& model, const TSectionValues& values, int i,
                               const std::vector<TIniFileLines::TStoredLine>& lines, const char* prefix,
                               const char* kind, const char* missing) {
  const TIniFileLines::TStoredLine& line = lines[static_cast<size_t>(i)];
  model.ListLine = line.Number;
  model.SectionName = std::string(prefix) + values.Values(values.Names(i));
  model.Section = Ini.SectionIndex(model.SectionName);
  model.Line = model.Section >= 0 ? Ini.SectionLineNumber(model.Section) : model.ListLine;
  if (line.NameLength == std::string_view::npos)
    Warn(model.ListLine, Concat({"line ", Quoted(line.Text), " holds no \"=\": it adds ", kind, " from the section [",
                                 model.SectionName, "]"}));
  if (model.Section < 0)
    Warn(model.ListLine, Concat({"there is no section [", model.SectionName, "]: this line adds ", missing}));
  else
    FRead.insert(model.Section);
}

void TMediumModel::BuildGroups() {
  // Without a single line the list is no list at all.
  if (!Ini.File().SectionExists(GroupsListSection)) return;
  const int list = Ini.SectionIndex(GroupsListSection);
  FRead.insert(list);
  TSectionValues values;
  Ini.File().ReadSectionValues(GroupsListSection, values);
  const std::vector<TIniFileLines::TStoredLine> lines = Lines(list);
  for (int i = 0; i < values.Count(); ++i) {
    TGroupModel group;
    PlaceListed(group, values, i, lines, GroupSectionPrefix, "a group", "an empty group without a name");
    ReadGroup(group);
    const auto inserted = GroupByName.emplace(group.Name, Groups.size());
    group.FirstOfName = inserted.second;
    if (!inserted.second)
      Warn(group.Section >= 0 && group.Section != Groups[inserted.first->second].Section ? group.Line : group.ListLine,
           Concat({"group name ", Quoted(group.Name), " is taken by the group at ",
                   Line(Groups[inserted.first->second].Line), ": menus never show this one"}));
    Groups.push_back(std::move(group));
  }
}

void TMediumModel::ReadGroup(TGroupModel& group) {
  const int s = group.Section;
  group.Name = Value(s, "Name");
  if (s < 0) {
    group.After = TNameRef{"ActionAfter", "", group.Line, false};
    return;
  }
  CheckKeys(s, "an installer group", KnownGroupKey, nullptr);
  const std::string groupText = Concat({" of group ", Quoted(group.Name)});
  if (!Key(s, "Name")) Warn(group.Line, Concat({"[", group.SectionName, "] has no Name: no menu can name this group"}));
  const TIniFileLines::TStoredLine* after = Key(s, "ActionAfter");
  group.After = TNameRef{"ActionAfter", after ? std::string(after->Value()) : std::string(),
                         after ? after->Number : group.Line, after != nullptr};
  CheckInteger(s, "Count", 0, "the group has no installers");
  const int count = StrToIntDef(Value(s, "Count"), 0);
  if (const TIniFileLines::TStoredLine* title = Key(s, "Title"))
    if (!title->Value().empty()) StringRefs.push_back(TTextRef{std::string(title->Value()), title->Number, "Title"});
  for (const char* key : {"IconFilePath", "Icon16FilePath"}) {
    if (const TIniFileLines::TStoredLine* icon = Key(s, key)) {
      if (icon->Value().empty()) continue;
      Files.push_back(TTextRef{std::string(icon->Value()), icon->Number, Concat({key, groupText})});
      Pictures.push_back(std::string(icon->Value()));
    }
  }
  CheckNumbered(s, "Installer", "Count", count, true);
  for (int i = 0; i < count && i < MaxListCount; ++i) {
    const std::string n = IntToStr(i);
    const TIniFileLines::TStoredLine* path = Key(s, Concat({"Installer", n, "_ExePath"}));
    const TIniFileLines::TStoredLine* params = Key(s, Concat({"Installer", n, "_ExeParams"}));
    const TIniFileLines::TStoredLine* caption = Key(s, Concat({"Installer", n, "_Caption"}));
    const bool separator = caption && caption->Value() == SeparatorText;
    if (caption && !separator && !caption->Value().empty())
      StringRefs.push_back(TTextRef{std::string(caption->Value()), caption->Number, "a caption"});
    if (params && !params->Value().empty())
      StringRefs.push_back(TTextRef{std::string(params->Value()), params->Number, "parameters"});
    if (path && !path->Value().empty()) {
      StringRefs.push_back(TTextRef{std::string(path->Value()), path->Number, "a program path"});
      FileStrings.push_back(
          TTextRef{std::string(path->Value()), path->Number, Concat({"Installer", n, "_ExePath", groupText})});
    } else if (!separator && (caption || params)) {
      Warn(caption ? caption->Number : params->Number,
           Concat({"installer ", n, groupText, " has no Installer", n, "_ExePath: choosing it starts nothing"}));
    }
  }
}

void TMediumModel::BuildActions() {
  const int list = Ini.SectionIndex(ActionsListSection);
  if (list < 0) return;
  FRead.insert(list);
  TSectionValues values;
  Ini.File().ReadSectionValues(ActionsListSection, values);
  const std::vector<TIniFileLines::TStoredLine> lines = Lines(list);
  for (int i = 0; i < values.Count(); ++i) {
    TActionModel action;
    PlaceListed(action, values, i, lines, ActionSectionPrefix, "an action",
                "an action without a name that ends the run");
    ReadAction(action);
    const auto inserted = ActionByName.emplace(action.Name, Actions.size());
    action.FirstOfName = inserted.second;
    if (!inserted.second) {
      const TActionModel& first = Actions[inserted.first->second];
      Warn(action.Section >= 0 && action.Section != first.Section ? action.Line : action.ListLine,
           Concat({"action name ", Quoted(action.Name), " is taken by the action at ", Line(first.Line),
                   ": this one never runs"}));
    }
    Actions.push_back(std::move(action));
  }
}

void TMediumModel::ReadAction(TActionModel& action) {
  const int s = action.Section;
  action.Name = Value(s, "Name");
  if (s < 0) return;
  if (!Key(s, "Name"))
    Warn(action.Line, Concat({"[", action.SectionName, "] has no Name: only an empty action name finds it"}));
  const TIniFileLines::TStoredLine* type = Key(s, "Type");
  action.TypeWord = type ? std::string(type->Value()) : std::string();
  for (const auto& entry : TPelmoraActionRepository::Instance()->ActionClasses)
    if (AnsiSameText(entry.TypeWord, action.TypeWord)) {
      action.Kind = entry.TypeWord;
      break;
    }
  if (action.Kind.empty()) {
    std::string known, hint;
    size_t best = 4;
    for (const auto& entry : TPelmoraActionRepository::Instance()->ActionClasses) {
      known += Concat({known.empty() ? "" : ", ", entry.TypeWord});
      const size_t distance = Distance(action.TypeWord, entry.TypeWord);
      if (!action.TypeWord.empty() && distance < best) {
        best = distance;
        hint = Concat({"; did you mean ", Quoted(entry.TypeWord), "?"});
      }
    }
    if (!type)
      Fail(action.Line, Concat({"[", action.SectionName, "] has no Type: the action ends the run when it is reached (",
                                "the types are ", known, ")"}));
    else
      Fail(type->Number,
           Concat({"type ", Quoted(action.TypeWord), " is not registered: the action ends the run when it is reached",
                   hint, hint.empty() ? Concat({" (the types are ", known, ")"}) : std::string()}));
    return;
  }
  CheckKeys(s, action.Kind.c_str(), KnownActionKey, &action);
  auto next = [&](const char* key) {
    const TIniFileLines::TStoredLine* line = Key(s, key);
    action.Next.push_back(TNameRef{key, line ? std::string(line->Value()) : std::string(),
                                   line ? line->Number : action.Line, line != nullptr});
  };
  auto text = [&](const char* key) {
    if (const TIniFileLines::TStoredLine* line = Key(s, key))
      if (!line->Value().empty()) StringRefs.push_back(TTextRef{std::string(line->Value()), line->Number, key});
  };
  if (action.Kind == ExecuteProgramKind) {
    if (const TIniFileLines::TStoredLine* path = Key(s, "ExePath")) {
      if (!path->Value().empty())
        Files.push_back(
            TTextRef{std::string(path->Value()), path->Number, Concat({"ExePath of action ", Quoted(action.Name)})});
    } else {
      Warn(action.Line, Concat({"action ", Quoted(action.Name), " has no ExePath: it starts nothing"}));
    }
    next("ActionAfter");
  } else if (action.Kind == DetectProgramKind) {
    if (const TIniFileLines::TStoredLine* root = Key(s, "RootKey")) {
      bool known = false;
      for (const char* name : RootKeyNames) known = known || root->Value() == name;
      if (!known)
        Warn(root->Number, Concat({"RootKey ", Quoted(root->Value()),
                                   " is none of HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_CURRENT_USER, "
                                   "HKEY_LOCAL_MACHINE, HKEY_USERS (written exactly so): HKEY_LOCAL_MACHINE is read"}));
    }
    next("ActionIfExists");
    next("ActionIfNotExists");
  } else if (action.Kind == YesNoQuestionKind) {
    text("Question");
    text("Title");
    next("ActionIfYes");
    next("ActionIfNo");
  } else {
    for (const char* key : {"Title", "Caption", "InstallButtonCaption", "ExitButtonCaption"}) text(key);
    if (action.Kind == InstallDialogXPKind) text("HeaderCaption");
    if (const TIniFileLines::TStoredLine* stay = Key(s, "StayOpen")) {
      const std::string folded = FoldedName(stay->Value());
      if (stay->Value() != TrueText &&
          (folded == "true" || folded == "yes" || folded == "1" || folded == "on" || folded == "y"))
        Warn(stay->Number, Concat({"StayOpen ", Quoted(stay->Value()),
                                   " is off: only the exact value \"True\" keeps the menu open"}));
    }
    CheckInteger(s, "SpaceBetweenGroups", 0, "no space between the groups");
    CheckInteger(s, "GroupCount", 0, "the menu has no groups");
    const int count = StrToIntDef(Value(s, "GroupCount"), 0);
    CheckNumbered(s, "Group", "GroupCount", count, false);
    // A GroupCount beyond the limit is refused at load and reported there;
    // only the groups actually named count then.
    for (int i = 0; i < count && i < MaxListCount; ++i) {
      const std::string key = Concat({"Group", IntToStr(i)});
      const TIniFileLines::TStoredLine* line = Key(s, key);
      if (!line && count > MaxListCount) continue;
      action.Groups.push_back(TNameRef{key, line ? std::string(line->Value()) : std::string(),
                                       line ? line->Number : action.Line, line != nullptr});
    }
  }
}

void TMediumModel::CheckInteger(int section, const char* key, int defaultValue, const char* meaning) {
  const TIniFileLines::TStoredLine* line = Key(section, key);
  if (!line) return;
  const std::string value(line->Value());
  if (StrToIntDef(value, INT32_MIN) == INT32_MIN && StrToIntDef(value, INT32_MAX) == INT32_MAX)
    Warn(line->Number,
         Concat({key, " ", Quoted(value), " is not an integer: it counts as ", IntToStr(defaultValue), ", ", meaning}));
  else if (StrToIntDef(value, 0) < 0)
    Warn(line->Number, Concat({key, " ", Quoted(value), " is negative: ", meaning}));
}

void TMediumModel::CheckNumbered(int section, const char* prefix, const char* countKey, int count, bool installers) {
  const TIniFileLines::TStoredLine* countLine = Key(section, countKey);
  const std::string countText = Concat({countKey, "=", countLine ? countLine->Value() : std::string_view("0")});
  std::vector<bool> present(static_cast<size_t>(count > 0 && count <= MaxListCount ? count : 0));
  for (const TIniFileLines::TStoredLine& line : Lines(section)) {
    if (line.NameLength == std::string_view::npos) continue;
    long long n = -1;
    if (installers) {
      for (const char* suffix : InstallerSuffixes) n = std::max(n, NumberAfter(line.Name(), prefix, suffix));
    } else {
      n = NumberAfter(line.Name(), prefix, "");
    }
    if (n < 0) continue;
    if (n >= count)
      Warn(line.Number, Concat({"key ", Quoted(line.Name()), " is ignored: ", countText, " reads ",
                                count > 0 ? Concat({prefix, "0 to ", prefix, IntToStr(count - 1)}) : "none"}));
    else if (static_cast<size_t>(n) < present.size())
      present[static_cast<size_t>(n)] = true;
  }
  if (!installers) return;  // a missing Group%d is an unresolved group name
  for (size_t i = 0; i < present.size(); ++i)
    if (!present[i])
      Warn(countLine ? countLine->Number : Ini.SectionLineNumber(section),
           Concat({countText, " but there are no keys for Installer", IntToStr(static_cast<long long>(i)),
                   ": the menu shows an empty entry"}));
}

void TMediumModel::CheckKeys(int section, const char* what,
                             bool (*known)(std::string_view key, const TActionModel* action),
                             const TActionModel* action) {
  for (const TIniFileLines::TStoredLine& line : Lines(section)) {
    if (line.NameLength == std::string_view::npos || known(line.Name(), action)) continue;
    Warn(line.Number, Concat({"key ", Quoted(line.Name()), " is read by nothing in ",
                              action ? Concat({"a ", what, " action"}) : std::string(what)}));
  }
}

void TMediumModel::CheckSections() {
  const int count = Ini.SectionCount();
  for (int i = 0; i < count; ++i) {
    const std::string name(Ini.SectionName(i));
    if (FRead.count(i) || Ini.SectionIndex(name) != i) continue;
    const uint32_t line = Ini.SectionLineNumber(i);
    if (StartsWithName(name, ActionSectionPrefix))
      Warn(line, Concat({"section [", name, "] is not named by [PelmoraActionsList]: its action is never loaded"}));
    else if (StartsWithName(name, GroupSectionPrefix))
      Warn(line, Concat({"section [", name, "] is not named by [InstallerGroupsList]: its group is never loaded"}));
    else
      Warn(line, Concat({"section [", name, "] is read by nothing"}));
  }
}
