// The checks that follow references: next-action names through the action
// chain, group names, string names per language, and files on the medium.
#include "checker/MediumChecker.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "actions/DetectProgramActions.h"
#include "checker/ActionGraph.h"
#include "checker/LoadCheck.h"
#include "checker/MediumFolder.h"
#include "checker/MediumModel.h"
#include "engine/PelmoraActions.h"
#include "engine/PelmoraMain.h"
#include "platform/AnsiText.h"
#include "platform/Text.h"

namespace {
std::string Quoted(std::string_view text) { return Concat({"\"", text, "\""}); }
std::string Line(uint32_t line) { return Concat({"line ", IntToStr(line)}); }

// The texts of one strings section: folded name -> the first line of it.
struct TStrings {
  // Set as soon as the section's header is found, even if it holds no strings. An existing but
  // empty language section therefore gets a finding for each string it lacks, while an absent one
  // gets a single finding from CheckMissingLanguages.
  bool Exists = false;
  // Stays 0 while the section is absent; CheckMissingLanguages uses 0 as its "no line yet" value
  // when it looks for the topmost language section.
  uint32_t HeaderLine = 0;
  // Keyed by FoldedName, so a lookup must fold its name first. A repeated name keeps its first
  // line, because ReadStrings inserts with emplace.
  std::unordered_map<std::string, TIniFileLines::TStoredLine> Names;
};
}  // namespace

// Holds the parsed model and the string tables that the checks share. Build fills Model and
// ReadStrings fills All and Languages; the checking methods read them and add findings to the
// model's list, which TMediumChecker::Check empties into its result.
struct TMediumChecker::Impl {
  Impl(const std::string& text, const std::string& folder, const std::string& program)
      : Model(text), Folder(folder), Text(text), Program(program) {}
  TMediumModel Model;
  TMediumFolder Folder;
  // The script as it was handed in, kept beside the model because the trial load, the encoding
  // check and the allow comments work on the raw text.
  std::string Text;
  // When empty, CheckFile skips its test for a program entry that starts the menu again.
  std::string Program;  // the menu program's file name
  // Lets Check and Graph be called in either order: whichever comes first builds the model and the
  // other reuses it.
  bool Built = false;

  TStrings All;
  TStrings Languages[LanguageCount];
  // Filled by CheckUnknownString the first time it needs a suggestion, so a script without unknown
  // names never pays for the sort.
  std::vector<std::string_view> StringNames;  // of every strings section, sorted: for suggestions

  void Build() {
    if (Built) return;
    Built = true;
    Model.Build();
  }
  // Has to run before the checks that look at All or Languages (strings, files, encoding); with
  // empty tables they would take every string for undefined.
  void ReadStrings();
  // The action a next-action name finds (its index), or -1 for "Exit" and
  // for a name that finds none.
  long long Target(const std::string& name) const {
    // Tested before the lookup, so the reserved name wins even if an action has the same name. The
    // comparison is exact: another spelling goes on to the lookup as an ordinary name.
    if (name == ExitActionName) return -1;
    auto it = Model.ActionByName.find(name);
    return it == Model.ActionByName.end() ? -1 : static_cast<long long>(it->second);
  }
  // The text a string name finds first ([Strings_All], then the languages
  // in the pool's order), or null.
  const TIniFileLines::TStoredLine* AnyText(const std::string& folded) const {
    // All is searched first because its texts win over those of the languages, which is also why
    // CheckStrings reports a language's text of the same name as hidden.
    auto all = All.Names.find(folded);
    if (all != All.Names.end()) return &all->second;
    for (const TStrings& language : Languages) {
      auto found = language.Names.find(folded);
      if (found != language.Names.end()) return &found->second;
    }
    return nullptr;
  }
  void CheckNext(const TNameRef& ref);
  void CheckGroupRef(const TNameRef& ref);
  void CheckGroupsOfMenu(const TActionModel& action);
  void CheckChain();
  void CheckLoops();
  void CheckStrings();
  void CheckUnknownString(const TTextRef& ref);
  void CheckMissingLanguages(const std::vector<std::pair<const TTextRef*, bool>>& onlyInLanguages);
  void CheckFiles();
  // One path the script names, literally or as the text of a string name
  // (defined at line).
  void CheckFile(const TTextRef& ref, const std::string& path, uint32_t line, const std::string& what);
  void CheckProgram(const TMediumFile& file, const std::string& path, uint32_t line, const std::string& what);
  void CheckEncoding();
  void ApplyAllowComments();
};

TMediumChecker::TMediumChecker(const std::string& iniText, const std::string& mediumFolder,
                               const std::string& programName)
    : FImpl(new Impl(iniText, mediumFolder, programName)) {}

// Defaulted here, below the definition of Impl, so that the type is complete where its owner
// destroys it.
TMediumChecker::~TMediumChecker() = default;

// The worst severity decides: 2 for an error, 1 for a warning, 0 for notes or an empty list. Two
// notes and one warning give 1.
int ExitCodeOf(const std::vector<TDiagnostic>& diagnostics) {
  int code = 0;
  for (const TDiagnostic& d : diagnostics)
    code = std::max(code, d.Severity == TSeverity::Error ? 2 : d.Severity == TSeverity::Warning ? 1 : 0);
  return code;
}

const char* SeverityWord(TSeverity severity) {
  return severity == TSeverity::Error ? "error" : severity == TSeverity::Warning ? "warning" : "note";
}

// The id in brackets is the word an allow comment has to name to silence the finding; a diagnostic
// without an id is printed without brackets.
std::string FindingText(const TDiagnostic& diagnostic) {
  return Concat({SeverityWord(diagnostic.Severity), ": ", diagnostic.Message, diagnostic.Id ? " [" : "",
                 diagnostic.Id ? diagnostic.Id : "", diagnostic.Id ? "]" : ""});
}

// The order matters at both ends. The model and the string tables come first because the checks
// read them; the allow comments come last because they can only remove findings that already
// exist, those of the trial load included. The steps between only add findings, and their order
// shows only among findings on the same line.
std::vector<TDiagnostic> TMediumChecker::Check() {
  Impl& m = *FImpl;
  m.Build();
  m.ReadStrings();
  // Without a FirstAction entry in the model there is no reference to follow, and CheckChain
  // likewise starts from nothing.
  if (m.Model.HasFirstAction) m.CheckNext(m.Model.FirstAction);
  for (const TActionModel& action : m.Model.Actions) {
    for (const TNameRef& ref : action.Next) m.CheckNext(ref);
    for (const TNameRef& ref : action.Groups) m.CheckGroupRef(ref);
    m.CheckGroupsOfMenu(action);
  }
  // A negative section index means that the group has no section in the script, so there are no
  // keys in it whose names could be followed.
  for (const TGroupModel& group : m.Model.Groups)
    if (group.Section >= 0)
      for (const TNameRef& ref : group.Next) m.CheckNext(ref);
  m.CheckChain();
  m.CheckLoops();
  m.CheckStrings();
  m.CheckFiles();
  m.CheckEncoding();
  CheckLoad(m.Model, m.Folder, m.Text);
  // Runs after CheckLoad so that a refused load can be allowed by a comment too, and so that a
  // comment is called unused only when all findings are known.
  m.ApplyAllowComments();
  std::vector<TDiagnostic> result = std::move(m.Model.Diagnostics);
  // A moved-from vector is valid but its content is unspecified; clearing it makes sure that the
  // model starts again with no findings.
  m.Model.Diagnostics.clear();
  // Stable, so that findings on one line keep the order in which the checks made them.
  std::stable_sort(result.begin(), result.end(),
                   [](const TDiagnostic& a, const TDiagnostic& b) { return a.Line < b.Line; });
  return result;
}

// Reports a next-action name that leads nowhere, in three degrees: a key that is not written and a
// key left empty are warnings, since the run may be meant to end there, while a name that finds
// nothing is an error with a suggestion.
void TMediumChecker::Impl::CheckNext(const TNameRef& ref) {
  if (ref.Target == ExitActionName || Model.ActionByName.count(ref.Target)) return;
  if (!ref.Present) {
    Model.Warn(
        Finding::NoNextAction, ref.Line,
        Concat({"no ", ref.Key, ": the run ends here; write ", ref.Key, "=", ExitActionName, " to end it on purpose"}));
    return;
  }
  if (ref.Target.empty()) {
    Model.Warn(Finding::NoNextAction, ref.Line,
               Concat({ref.Key, " is empty: the run ends here; write ", ref.Key, "=", ExitActionName,
                       " to end it on purpose"}));
    return;
  }
  std::string hint;
  // The exact "Exit" has returned above, so a match by the looser SameName is another spelling of
  // it, such as "exit". That gets its own hint instead of a search among the actions.
  if (SameName(ref.Target, ExitActionName)) {
    hint = Concat({"; the end of the run is written exactly ", Quoted(ExitActionName)});
  } else {
    // "Exit" is among the candidates, so a misspelling of it can be suggested like that of an
    // action.
    std::vector<std::string_view> names{ExitActionName};
    for (const TActionModel& action : Model.Actions) {
      // A later action of the same name is left out: it would only offer the same suggestion
      // twice.
      if (!action.FirstOfName) continue;
      names.push_back(action.Name);
      if (hint.empty() && SameName(action.Name, ref.Target))
        hint = Concat({"; did you mean ", Quoted(action.Name), "? Action names are case-sensitive"});
    }
    // Nearest is asked only when no action matches by SameName, since such a match is the better
    // guess. An empty answer means that nothing is close enough, and the message then ends without
    // a hint.
    const std::string nearest = hint.empty() ? Nearest(ref.Target, names) : std::string();
    if (!nearest.empty()) hint = Concat({"; did you mean ", Quoted(nearest), "?"});
  }
  Model.Fail(Finding::UnknownAction, ref.Line,
             Concat({ref.Key, " ", Quoted(ref.Target), " names no action: the run ends here", hint}));
}

// Works like CheckNext, but an absent key is an error here: the count key promises an entry that
// the script does not have. Suggestions are chosen the same way, first a match by SameName, then
// the nearest name.
void TMediumChecker::Impl::CheckGroupRef(const TNameRef& ref) {
  if (Model.GroupByName.count(ref.Target)) return;
  if (!ref.Present) {
    Model.Fail(Finding::UnknownGroup, ref.Line,
               Concat({"no ", ref.Key, " although ", ref.Count, " counts it: the menu leaves it out"}));
    return;
  }
  std::string hint;
  std::vector<std::string_view> names;
  for (const TGroupModel& group : Model.Groups) {
    if (!group.FirstOfName) continue;
    names.push_back(group.Name);
    if (hint.empty() && SameName(group.Name, ref.Target))
      hint = Concat({"; did you mean ", Quoted(group.Name), "? Group names are case-sensitive"});
  }
  const std::string nearest = hint.empty() ? Nearest(ref.Target, names) : std::string();
  if (!nearest.empty()) hint = Concat({"; did you mean ", Quoted(nearest), "?"});
  Model.Fail(Finding::UnknownGroup, ref.Line,
             Concat({ref.Key, " ", Quoted(ref.Target), " names no installer group: the menu leaves it out", hint}));
}

void TMediumChecker::Impl::CheckGroupsOfMenu(const TActionModel& action) {
  // A menu adds a row or a panel for every key that finds a group, the
  // same group again too.
  std::unordered_map<std::string, const TNameRef*> shown;
  for (const TNameRef& ref : action.Groups) {
    // Names that find no group are left to CheckGroupRef; they add no row, so repeating them shows
    // nothing twice.
    if (!Model.GroupByName.count(ref.Target)) continue;
    // emplace leaves the first reference in place, so each repetition is compared with the first
    // one. A menu that names one group three times gets two warnings, both pointing at the first
    // key.
    const auto inserted = shown.emplace(ref.Target, &ref);
    if (!inserted.second)
      Model.Warn(Finding::GroupShownTwice, ref.Line,
                 Concat({ref.Key, " ", Quoted(ref.Target), " names the group that ", inserted.first->second->Key,
                         " at ", Line(inserted.first->second->Line), " names already: the menu shows it twice"}));
  }
}

void TMediumChecker::Impl::CheckChain() {
  // What the run can reach from FirstAction: actions by the names they
  // hand on, menus through their groups' ActionAfter.
  std::vector<bool> reached(Model.Actions.size());
  std::vector<bool> groupShown(Model.Groups.size());
  std::vector<size_t> work;
  auto visit = [&](const std::string& name) {
    // Target gives -1 for "Exit" and for unknown names; both end the walk here without a finding,
    // as CheckNext reports the unknown ones.
    const long long target = Target(name);
    if (target >= 0 && !reached[static_cast<size_t>(target)]) {
      // Marked when it is queued, not when it is taken out, so an action enters the list at most
      // once and the walk ends even if the actions form a cycle.
      reached[static_cast<size_t>(target)] = true;
      work.push_back(static_cast<size_t>(target));
    }
  };
  if (Model.HasFirstAction) visit(Model.FirstAction.Target);
  // The order of the walk does not matter, only the set it reaches, so a plain vector used as a
  // stack is enough.
  while (!work.empty()) {
    const TActionModel& action = Model.Actions[work.back()];
    work.pop_back();
    for (const TNameRef& ref : action.Next) visit(ref.Target);
    for (const TNameRef& ref : action.Groups) {
      auto group = Model.GroupByName.find(ref.Target);
      if (group == Model.GroupByName.end()) continue;
      groupShown[group->second] = true;
      // A menu offers all its groups, so whatever follows one of them counts as reachable,
      // whichever group the user picks.
      for (const TNameRef& after : Model.Groups[group->second].Next) visit(after.Target);
    }
  }
  // When FirstAction itself finds nothing, that one error says it all.
  const bool started = Model.HasFirstAction && Target(Model.FirstAction.Target) >= 0;
  for (size_t i = 0; i < Model.Actions.size() && started; ++i) {
    const TActionModel& action = Model.Actions[i];
    // A later action of the same name can never be found by name and would always look unreached,
    // so only the first is judged; one without a section has no lines of its own to report.
    if (action.FirstOfName && !reached[i] && action.Section >= 0)
      Model.Warn(Finding::UnreachedAction, action.Line,
                 Concat({"action ", Quoted(action.Name), " is never reached from ",
                         TPelmora::Keys.Keys[TPelmora::FirstActionKey].Name}));
  }
  // Groups that no menu names at all (whether reached or not).
  std::vector<bool> named(Model.Groups.size());
  // Goes over all actions again, not only the reached ones: a group shown by an unreached menu is
  // not reported here, because the menu itself already is.
  for (const TActionModel& action : Model.Actions)
    for (const TNameRef& ref : action.Groups) {
      auto group = Model.GroupByName.find(ref.Target);
      if (group != Model.GroupByName.end()) named[group->second] = true;
    }
  for (size_t i = 0; i < Model.Groups.size(); ++i)
    if (Model.Groups[i].FirstOfName && !named[i] && Model.Groups[i].Section >= 0)
      Model.Warn(Finding::UnshownGroup, Model.Groups[i].Line,
                 Concat({"group ", Quoted(Model.Groups[i].Name), " is shown by no installation menu"}));
}

void TMediumChecker::Impl::CheckLoops() {
  // Registry tests alone show nothing and start nothing: a cycle made of
  // them alone spins forever once entered. Strongly connected parts of the
  // graph of registry tests (Tarjan's method, without recursion, so that
  // long chains cannot exhaust the stack).
  const size_t n = Model.Actions.size();
  // Takes a signed index so that the -1 of Target can be passed straight in and counts as "no
  // test". The kind of an action is told by the address of its key table.
  auto isTest = [&](long long i) {
    return i >= 0 && Model.Actions[static_cast<size_t>(i)].Keys == &TDetectProgramAction::Keys &&
           Model.Actions[static_cast<size_t>(i)].FirstOfName;
  };
  // Only edges from test to test are kept. A cycle that passes through any other kind of action is
  // thereby cut open and not reported.
  std::vector<std::vector<size_t>> edges(n);
  for (size_t i = 0; i < n; ++i) {
    if (!isTest(static_cast<long long>(i))) continue;
    for (const TNameRef& ref : Model.Actions[i].Next) {
      const long long target = Target(ref.Target);
      if (isTest(target)) edges[i].push_back(static_cast<size_t>(target));
    }
  }
  const size_t unvisited = static_cast<size_t>(-1);
  // index is the order in which a node was first met; low is the smallest index known to be
  // reachable from it within the parts still open. The largest size_t marks a node not yet met.
  std::vector<size_t> index(n, unvisited), low(n, 0);
  std::vector<bool> onStack(n);
  // The nodes met but not yet assigned to a part. This is separate from frames below, which stands
  // in for the call stack of the recursive form: a node leaves frames when its edges are done, but
  // stays here until its whole part is closed.
  std::vector<size_t> stack;
  size_t counter = 0;
  // One suspended call: the node and the next of its edges to follow, so that the loop resumes
  // where it left off after a descent.
  struct TFrame {
    size_t Node;
    size_t Edge;
  };
  // Each test not met yet starts a search of its own, because the graph may fall into pieces that
  // do not reach each other. Loops are found whether or not the run can reach them.
  for (size_t root = 0; root < n; ++root) {
    if (!isTest(static_cast<long long>(root)) || index[root] != unvisited) continue;
    std::vector<TFrame> frames{{root, 0}};
    index[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!frames.empty()) {
      // This reference is good only until the push_back below, which may move the frames. The node
      // is copied out first, and after a push the loop continues without touching the reference
      // again.
      TFrame& frame = frames.back();
      const size_t v = frame.Node;
      if (frame.Edge < edges[v].size()) {
        const size_t w = edges[v][frame.Edge++];
        if (index[w] == unvisited) {
          index[w] = low[w] = counter++;
          stack.push_back(w);
          onStack[w] = true;
          frames.push_back(TFrame{w, 0});
        } else if (onStack[w]) {
          // The edge leads back into a part still open, so v can reach that far. A node already
          // off the stack belongs to a closed part that cannot lead back to v, and is ignored.
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      // v can reach nothing older than itself, so it and everything above it on the stack form one
      // part. With tests 0 -> 1 -> 2 -> 1 the indexes are 0, 1, 2; node 2 gets low 1 from its edge
      // to 1, and node 1, with low 1, closes the part {2, 1}. Node 0 then closes alone.
      if (low[v] == index[v]) {
        std::vector<size_t> part;
        size_t w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          part.push_back(w);
        } while (w != v);
        // A node on no cycle also forms a part of one, so a single node counts as a loop only if
        // it names itself as a next action.
        const bool selfLoop = std::find(edges[v].begin(), edges[v].end(), v) != edges[v].end();
        if (part.size() > 1 || selfLoop) {
          // The nodes come off the stack in search order; sorted, they follow the order of the
          // model, and the finding lands on the first of them.
          std::sort(part.begin(), part.end());
          std::string names;
          for (size_t a : part) names += Concat({names.empty() ? "" : ", ", Quoted(Model.Actions[a].Name)});
          Model.Fail(Finding::RegistryLoop, Model.Actions[part.front()].Line,
                     Concat({part.size() > 1 ? "actions " : "action ", names,
                             " can loop among registry tests, which show no window and start no program: the "
                             "run would then never end"}));
        }
      }
      frames.pop_back();
      // What a return from the recursive call would do: the parent reaches whatever its child
      // reaches. If the child's part was just closed, its low is larger than the parent's index
      // and changes nothing.
      if (!frames.empty()) low[frames.back().Node] = std::min(low[frames.back().Node], low[v]);
    }
  }
}

void TMediumChecker::Impl::ReadStrings() {
  auto read = [this](const char* section, TStrings& strings) {
    const int index = Model.Ini.SectionIndex(section);
    // The table stays as it was, with Exists false, which the later checks read as "no such
    // section".
    if (index < 0) return;
    strings.Exists = true;
    strings.HeaderLine = Model.Ini.SectionLineNumber(index);
    const int count = Model.Ini.StoredLineCount(index);
    strings.Names.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const TIniFileLines::TStoredLine line = Model.Ini.StoredLine(index, i);
      // A NameLength of npos marks a line that has no name and so defines no string. Of several
      // lines with the same folded name the first stays, matching what the other checks take as
      // the text in use.
      if (line.NameLength != std::string_view::npos) strings.Names.emplace(FoldedName(line.Name()), line);
    }
  };
  read(TStringPool::AllLanguagesSection, All);
  // The index ties three things together: Languages[i], its section name from LanguageSection(i)
  // and its LanguageName(i).
  for (int i = 0; i < LanguageCount; ++i) read(LanguageSection(i), Languages[i]);
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// ASCII only and independent of the locale, so a suggested string name never holds accented
// letters.
bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether a value where a string name belongs is a path itself: it has a
// folder separator, or ends in an extension with a letter ("Setup.exe",
// not "Version 2.0").
bool LooksLikePath(std::string_view value) {
  if (value.find_first_of("\\/") != std::string_view::npos) return true;
  const size_t dot = value.rfind('.');
  // An extension has one to four characters and something in front of the dot. "Setup.exe" has its
  // dot at 5 of 9 characters, which leaves 3; ".exe" fails because its dot is at 0, and "a.backup"
  // because 6 characters follow.
  if (dot == std::string_view::npos || dot == 0 || value.size() - dot - 1 < 1 || value.size() - dot - 1 > 4)
    return false;
  bool letter = false;
  for (char c : value.substr(dot + 1)) {
    if (!IsAlnum(c)) return false;
    // At least one character has to be no digit: in "Version 2.0" only "0" follows the dot, so the
    // value is not taken for a file name.
    letter = letter || !(c >= '0' && c <= '9');
  }
  return letter;
}

// Whether it is a text: words with blanks between them.
bool LooksLikeText(std::string_view value) {
  // One blank anywhere is enough. A single word is not taken for a text, since it may just as well
  // be a misspelled string name.
  return std::any_of(value.begin(), value.end(), [](char c) { return IsBlank(c); });
}

std::string Alnum(std::string_view text) {
  std::string out;
  for (char c : text)
    if (IsAlnum(c)) out += c;
  return out;
}

// A string name to suggest for a path or text written in place of one: the
// file's name without its extension, or the item's name and the key's.
std::string SuggestedName(const TTextRef& ref, bool path) {
  // For a path such as "Tools\Setup 2.exe" the file part is "Setup 2.exe", and without its
  // extension and blank it gives "Setup2".
  std::string name;
  if (path) {
    std::string_view file = ref.Value;
    const size_t slash = file.find_last_of("\\/");
    if (slash != std::string_view::npos) file = file.substr(slash + 1);
    name = Alnum(file.substr(0, file.rfind('.')));
  }
  // A path that leaves no letters or digits, for instance one that ends in a separator, falls back
  // to the item and key names, as a text does.
  return name.empty() ? Alnum(ref.Item + ref.Key) : name;
}

// What users without a text see, by what the key is to the program.
bool IsShownText(TKeyRole role) { return role == TKeyRole::StringName || role == TKeyRole::Caption; }
}  // namespace

void TMediumChecker::Impl::CheckUnknownString(const TTextRef& ref) {
  // The path test goes first, so a path with blanks in a folder name is called a path and not a
  // text.
  const bool path = LooksLikePath(ref.Value);
  if (path || LooksLikeText(ref.Value)) {
    const char* what = path ? "path" : "text";
    const std::string name = SuggestedName(ref, path);
    Model.Fail(Finding::StringNotPath, ref.Line,
               Concat({ref.Key, " ", Quoted(ref.Value), " looks like a ", what,
                       ": this key holds a string name, not a ", what, ": add ", name, "=", ref.Value, " to [",
                       TStringPool::AllLanguagesSection, "] and write ", ref.Key, "=", name}));
    return;
  }
  // The names come out of unordered maps, whose order is not fixed. They are collected once and
  // kept for the later unknown strings.
  if (StringNames.empty()) {
    for (const auto& entry : All.Names) StringNames.push_back(entry.second.Name());
    for (const TStrings& language : Languages)
      for (const auto& entry : language.Names) StringNames.push_back(entry.second.Name());
    std::sort(StringNames.begin(), StringNames.end());  // the same suggestion on every run
  }
  // An empty answer, also the one for a script with no close name, drops the three parts of the
  // hint together.
  const std::string nearest = Nearest(ref.Value, StringNames);
  Model.Fail(Finding::UnknownString, ref.Line,
             Concat({"string ", Quoted(ref.Value), " is defined in no strings section: every user sees an empty text",
                     nearest.empty() ? "" : "; did you mean ", nearest.empty() ? "" : Quoted(nearest),
                     nearest.empty() ? "" : "?"}));
}

void TMediumChecker::Impl::CheckStrings() {
  // Each name once, where it is first used; what its uses are to the
  // program decides what a user without the text sees.
  struct TUse {
    const TTextRef* First;
    bool Shown = false, Program = false;
  };
  // An ordered map, so that the findings come out in the same order on every run.
  std::map<std::string, TUse> used;
  for (const TTextRef& ref : Model.StringRefs) {
    auto inserted = used.emplace(FoldedName(ref.Value), TUse{&ref});
    TUse& use = inserted.first->second;
    // The references need not come in line order, so the one with the smallest line is kept and
    // carries the findings for this name.
    if (!inserted.second && ref.Line < use.First->Line) use.First = &ref;
    // The uses add up: a string that serves both as a caption and as a program path has both flags
    // set, and below the shown text decides the severity.
    use.Shown = use.Shown || IsShownText(ref.Role);
    use.Program = use.Program || ref.Role == TKeyRole::ProgramString;
  }
  std::vector<std::pair<const TTextRef*, bool>> onlyInLanguages;  // and whether it is a text shown
  for (const auto& entry : used) {
    const TTextRef& ref = *entry.second.First;
    // A text in the section for all languages reaches every user, so nothing can be missing.
    if (All.Names.count(entry.first)) continue;
    int having = 0;
    for (const TStrings& language : Languages) having += language.Names.count(entry.first) ? 1 : 0;
    if (having == 0) {
      CheckUnknownString(ref);
      continue;
    }
    // Remembered even if every existing section has the string, because a language without any
    // section still lacks it.
    onlyInLanguages.emplace_back(&ref, entry.second.Shown);
    // An empty menu row, title or question is an error; a program not
    // started, or started without its parameters, is not seen at once.
    for (int i = 0; i < LanguageCount; ++i) {
      // Languages without a section are skipped here and handled together in
      // CheckMissingLanguages; otherwise such a language would get one finding for every string.
      if (!Languages[i].Exists || Languages[i].Names.count(entry.first)) continue;
      const std::string start = Concat({"string ", Quoted(ref.Value), " is missing from [", LanguageSection(i), "]: "});
      if (entry.second.Shown)
        Model.Fail(Finding::MissingString, ref.Line, Concat({start, LanguageName(i), " users see an empty text"}));
      else if (entry.second.Program)
        Model.Warn(Finding::MissingString, ref.Line,
                   Concat({start, "for ", LanguageName(i), " users the entry starts nothing"}));
      else
        Model.Warn(Finding::MissingString, ref.Line,
                   Concat({start, LanguageName(i), " users' program starts without these parameters"}));
    }
  }
  CheckMissingLanguages(onlyInLanguages);
  // "Strings_All" comes first in the pool: a language cannot override it.
  for (int i = 0; i < LanguageCount; ++i)
    for (const auto& entry : Languages[i].Names) {
      // The finding goes to the language's line, the one without effect, and names the line of the
      // text that wins.
      auto all = All.Names.find(entry.first);
      if (all != All.Names.end())
        Model.Warn(Finding::HiddenString, entry.second.Number,
                   Concat({"string ", Quoted(entry.second.Name()), " is hidden by the one in [",
                           TStringPool::AllLanguagesSection, "] at ", Line(all->second.Number), ": ", LanguageName(i),
                           " users see that one"}));
    }
}

void TMediumChecker::Impl::CheckMissingLanguages(const std::vector<std::pair<const TTextRef*, bool>>& onlyInLanguages) {
  // A language without a section of its own gets no language texts at all:
  // one finding per language, naming the first few things its users miss.
  uint32_t firstLanguageLine = 0;
  // There is no line to report for a section that does not exist, so the finding is placed at the
  // topmost language section that does.
  for (const TStrings& language : Languages)
    if (language.Exists && (firstLanguageLine == 0 || language.HeaderLine < firstLanguageLine))
      firstLanguageLine = language.HeaderLine;
  if (onlyInLanguages.empty() || firstLanguageLine == 0) return;
  // The texts they see empty, by line; or, without any, what they miss.
  std::vector<const TTextRef*> shown, other;
  for (const auto& entry : onlyInLanguages) (entry.second ? shown : other).push_back(entry.first);
  // If users see even one empty text, only those are listed and the missing programs or parameters
  // are left out; the latter are named only when no shown text is missing.
  std::vector<const TTextRef*>& refs = shown.empty() ? other : shown;
  std::sort(refs.begin(), refs.end(), [](const TTextRef* a, const TTextRef* b) { return a->Line < b->Line; });
  // With five references the message names the first three by line and ends in " and 2 more"; with
  // three or fewer nothing is added.
  const size_t listed = std::min<size_t>(refs.size(), 3);
  std::string names;
  for (size_t i = 0; i < listed; ++i) names += Concat({i ? ", " : "", refs[i]->What()});
  if (refs.size() > listed) names += Concat({" and ", IntToStr(static_cast<long long>(refs.size() - listed)), " more"});
  for (int i = 0; i < LanguageCount; ++i)
    if (!Languages[i].Exists)
      Model.Warn(Finding::MissingLanguage, firstLanguageLine,
                 Concat({"there is no [", LanguageSection(i), "] section: ", LanguageName(i),
                         shown.empty() ? " users get no program paths or parameters where the other languages have "
                                         "theirs: "
                                       : " users see empty texts where the other languages have theirs: ",
                         names}));
}

void TMediumChecker::Impl::CheckFiles() {
  for (const TTextRef& ref : Model.Files) CheckFile(ref, ref.Value, ref.Line, ref.What());
  // Program paths are string names: the file may differ by language. Each
  // definition is checked once, reported at its own line.
  std::map<uint32_t, bool> checked;
  // Several keys may use the same string. The line number of its definition serves as the
  // identity, so the file is looked up once, under the first key that refers to it.
  for (const TTextRef& ref : Model.FileStrings) {
    const std::string folded = FoldedName(ref.Value);
    auto check = [&](const TIniFileLines::TStoredLine& line, std::string_view language) {
      // The line is marked as checked before the value is tested, and an empty definition names no
      // file to look for.
      if (!checked.emplace(line.Number, true).second || line.Value().empty()) return;
      CheckFile(ref, std::string(line.Value()), line.Number,
                Concat({"string ", Quoted(ref.Value), language.empty() ? "" : " for ", language, ", ", ref.What()}));
    };
    auto all = All.Names.find(folded);
    if (all != All.Names.end()) {
      check(all->second, "");
      // A text for all languages hides those of the languages, so the files named there would not
      // be used and are not checked.
      continue;
    }
    for (int i = 0; i < LanguageCount; ++i) {
      auto found = Languages[i].Names.find(folded);
      if (found != Languages[i].Names.end()) check(found->second, LanguageName(i));
    }
  }
}

void TMediumChecker::Impl::CheckFile(const TTextRef& ref, const std::string& path, uint32_t line,
                                     const std::string& what) {
  // A role other than the two program roles is treated as a picture, which decides both the
  // severity and the follow-up checks below.
  const bool program = ref.Role == TKeyRole::Program || ref.Role == TKeyRole::ProgramString;
  const bool picture = !program;
  const std::string file = Concat({"file ", Quoted(path), " (", what, ")"});
  // Both sides go through Place, so the comparison is between places on the medium and not between
  // spellings. It comes before Folder.Find and returns, so the menu program itself is not looked
  // up or opened.
  if (program && !Program.empty() && TMediumFolder::Place(path) == TMediumFolder::Place(Program)) {
    Model.Warn(Finding::StartsItself, line,
               Concat({file,
                       " is the menu program itself: it would start the menu again, and that one again, "
                       "without end"}));
    return;
  }
  const TMediumFile found = Folder.Find(path);
  switch (found.State) {
    case TMediumFile::Outside:
      // A program of the user's system (the editor, say) is named on
      // purpose; a picture there, or a path out of the medium by "..", a
      // share or the drive's root, is the medium relying on a machine.
      if (program && found.OnDrive)
        Model.Note(Finding::LeavesMedium, line,
                   Concat({file, " is on the user's machine, not on the medium: it is not checked"}));
      else
        Model.Warn(Finding::LeavesMedium, line,
                   Concat({file, " leaves the medium (", found.How, "): it is not checked",
                           picture ? ", and the program refuses to load where it is missing" : ""}));
      return;
    case TMediumFile::NotRegular:
      Model.Fail(Finding::NotRegularFile, line,
                 Concat({file, " is ", found.How,
                         ", not a regular file: the checker does not open it, and no disc "
                         "can hold it"}));
      return;
    case TMediumFile::Missing:
      // ProgramString is left out on purpose: its path is already the text of a string, so it
      // cannot be a string name put in place of a path.
      if (ref.Role == TKeyRole::Program || ref.Role == TKeyRole::Picture || ref.Role == TKeyRole::Picture16) {
        // A string name where the key wants the path itself.
        const TIniFileLines::TStoredLine* text = LooksLikePath(path) ? nullptr : AnyText(FoldedName(path));
        if (text) {
          Model.Fail(Finding::PathNotString, line,
                     Concat({ref.Key, " ", Quoted(path),
                             " is a string name, but this key holds a path as written, "
                             "not a string name: write the path itself, ",
                             ref.Key, "=", text->Value()}));
          return;
        }
      }
      // Only a warning, because just the load on a screen with few colours reads this icon. A
      // string name written here has already been reported above as an error.
      if (ref.Role == TKeyRole::Picture16)
        Model.Warn(Finding::MissingIcon16, line,
                   Concat({file,
                           " is not on the medium: on a screen of fewer than 256 colours the program refuses "
                           "to load"}));
      else
        Model.Fail(Finding::MissingFile, line, Concat({file, " is not on the medium"}));
      return;
    case TMediumFile::Found:
      if (picture && found.Size > MaxPictureBytes)
        Model.Warn(Finding::TooLarge, line,
                   Concat({file, " is larger than ", IntToStr(static_cast<long long>(MaxPictureBytes >> 20)),
                           " MB: the checker does not read it"}));
      // Uses the place found on the local disk to read the file, but the path as written to judge
      // its extension.
      if (program) CheckProgram(found, path, line, file);
      return;
  }
}

namespace {
bool EndsWithName(std::string_view text, std::string_view end) {
  // The size is compared first, as the subtraction would otherwise wrap around and substr would
  // throw.
  return text.size() >= end.size() && SameName(text.substr(text.size() - end.size()), end);
}

// What a file that is no Windows program is, from its first bytes; null for
// a program, a batch file (which the system starts through its command
// interpreter), and an empty file (a placeholder for a program not yet
// built).
const char* NotAProgram(const std::string& head, std::string_view path) {
  // Only the first two bytes are compared; a file of one byte is not a program, since the shorter
  // string differs from "MZ".
  if (head.empty() || head.compare(0, 2, "MZ") == 0) return nullptr;
  // These are accepted by their extension alone, whatever they contain. A batch file would
  // otherwise be reported as a text file further down.
  for (const char* ext : {".bat", ".cmd", ".com"})
    if (EndsWithName(path, ext)) return nullptr;
  struct TMagic {
    std::string_view Start;
    const char* Kind;
  };
  // The entries with an explicit length are built as string_view so that a zero byte inside the
  // pattern does not end it early. The search takes the first entry that fits, so a longer pattern
  // would have to stand before a shorter one with the same start.
  static const TMagic Magics[] = {
      {"%PDF", "a PDF document"},
      {std::string_view("PK\x03\x04", 4), "a ZIP archive"},
      {std::string_view("PK\x05\x06", 4), "a ZIP archive"},
      {"Rar!", "a RAR archive"},
      {"7z\xBC\xAF\x27\x1C", "a 7-Zip archive"},
      {"\x1F\x8B", "a gzip archive"},
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "a Windows Installer package or an Office document"},
      {"\x7F"
       "ELF",
       "a Linux program"},
      {"\xCF\xFA\xED\xFE", "a macOS program"},
      {"\xCE\xFA\xED\xFE", "a macOS program"},
      {"\xCA\xFE\xBA\xBE", "a macOS program"},
      {"#!", "a Unix script"},
      {"\x89PNG", "a PNG picture"},
      {"\xFF\xD8\xFF", "a JPEG picture"},
      {"GIF8", "a GIF picture"},
      {std::string_view("\0\0\1\0", 4), "an icon"},
      {"BM", "a bitmap"},
      {"{\\rtf", "an RTF document"},
  };
  // Has to run before the test for text, because several of these patterns, such as "%PDF" and
  // "Rar!", are made of printable characters. A file shorter than a pattern does not match it.
  for (const TMagic& magic : Magics)
    if (head.compare(0, magic.Start.size(), magic.Start) == 0) return magic.Kind;
  // Letters, digits, punctuation and line ends only: a text of any 8-bit or
  // Unicode encoding but UTF-16 (which has zero bytes).
  const bool text = std::all_of(head.begin(), head.end(), [](char c) {
    // char may be signed: the byte 0xE9 would then be -23 and fail the comparison with 0x20,
    // although it is a letter in many 8-bit encodings.
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 || c == '\t' || c == '\r' || c == '\n' || c == '\f';
  });
  // UTF-16 is known by its two mark bytes alone, since the zero bytes in it fail the test above.
  if (head.compare(0, 2, "\xFF\xFE") == 0 || head.compare(0, 2, "\xFE\xFF") == 0 || text) {
    // Skips blanks, line ends and the bytes of a UTF-8 mark, so that an indented or marked
    // document is still recognised. Sixteen characters are more than the longest start compared
    // here, "<!doctype" with 9. A UTF-16 file stops at its mark, matches none of them and is
    // reported as a text file.
    const size_t start = head.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const std::string begin = FoldedName(start == std::string::npos ? std::string() : head.substr(start, 16));
    if (begin.compare(0, 5, "<?xml") == 0) return "an XML document";
    if (begin.compare(0, 5, "<html") == 0 || begin.compare(0, 9, "<!doctype") == 0) return "an HTML page";
    return "a text file";
  }
  return "a file of another kind (it does not begin with \"MZ\", as programs do)";
}
}  // namespace

void TMediumChecker::Impl::CheckProgram(const TMediumFile& file, const std::string& path, uint32_t line,
                                        const std::string& what) {
  // The first 512 bytes are enough for the patterns and for a judgement on text, however large the
  // program is.
  const char* kind = NotAProgram(ReadFileHead(file.Local, 512), path);
  if (kind)
    Model.Warn(Finding::NotAProgram, line,
               Concat({what, " is ", kind, ", not a Windows program: starting it fails, and nothing says so"}));
}

namespace {
// A character as the author would search for it: itself in UTF-8, and its
// code point.
std::string ShownCharacter(uint32_t code) {
  // Four bytes are the most UTF-8 needs for a code point up to 0x10FFFF. The branches write the
  // lead byte and the middle ones; the last byte is the same for all but ASCII and is added after
  // them.
  char utf8[4];
  size_t n = 0;
  if (code < 0x80) {
    utf8[n++] = static_cast<char>(code);
  } else if (code < 0x800) {
    // For U+0416 the lead byte is 0xC0 | 0x10 = 0xD0 and the last one 0x80 | 0x16 = 0x96.
    utf8[n++] = static_cast<char>(0xC0 | code >> 6);
  } else if (code < 0x10000) {
    utf8[n++] = static_cast<char>(0xE0 | code >> 12);
    utf8[n++] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
  } else {
    utf8[n++] = static_cast<char>(0xF0 | code >> 18);
    utf8[n++] = static_cast<char>(0x80 | (code >> 12 & 0x3F));
    utf8[n++] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
  }
  if (code >= 0x80) utf8[n++] = static_cast<char>(0x80 | (code & 0x3F));
  char hex[16];
  // Pads to at least four digits and lets longer codes grow: 0x416 becomes U+0416 and 0x1F600
  // becomes U+1F600.
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
  return Concat({"\"", std::string_view(utf8, n), "\" (", hex, ")"});
}

// Windows in every language of the string pool (English, French, German,
// Spanish, Italian, Portuguese) shows ANSI text in code page 1252.
constexpr const char* LanguagesCodePage = "code page 1252";
}  // namespace

void TMediumChecker::Impl::CheckEncoding() {
  const TScriptEncoding encoding = ScriptEncodingOf(Text);
  // An ANSI script is not converted, so there is nothing to lose and nothing to report.
  if (encoding == TScriptEncoding::Ansi) return;
  const std::vector<char16_t> characters =
      Platform::UnicodeToUtf16(ScriptTextAfterMark(Text, encoding), encoding == TScriptEncoding::Utf16);
  Model.Note(Finding::UnicodeFile, 1,
             Concat({"the file is written in ",
                     encoding == TScriptEncoding::Utf16        ? "UTF-16"
                     : encoding == TScriptEncoding::Utf8Marked ? "UTF-8 with a byte-order mark"
                                                               : "UTF-8",
                     ": the program converts it to the system's ANSI code page as it loads it"}));
  // By line, as the reader counts lines: the characters, each once, that
  // the languages' code page lacks.
  std::map<uint32_t, std::vector<uint32_t>> lacking;
  // Counted from 1, because the result is looked up by the line numbers stored with the strings;
  // if the two counts drifted apart, findings would name the wrong string.
  uint32_t line = 1;
  const size_t n = characters.size();
  // Stops at a zero character, where ApplyAllowComments also takes the file to end.
  for (size_t i = 0; i < n && characters[i] != 0; ++i) {
    const char16_t c = characters[i];
    if (c == '\r' || c == '\n') {
      // Steps over the LF of a CR LF pair, which would otherwise count as a second line.
      if (c == '\r' && i + 1 < n && characters[i + 1] == '\n') ++i;
      ++line;
      continue;
    }
    if (Platform::CodePage1252Byte(c) >= 0) continue;
    uint32_t code = c;
    // Joins a surrogate pair into one code point and steps over its second half. For D83D DE00
    // that is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half without its partner keeps its own
    // value.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && characters[i + 1] >= 0xDC00 && characters[i + 1] < 0xE000)
      code = 0x10000 + ((code - 0xD800) << 10) + (characters[++i] - 0xDC00u);
    std::vector<uint32_t>& codes = lacking[line];
    // A plain search keeps the characters in the order in which they appear, and the list for one
    // line stays short.
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  if (lacking.empty()) return;
  // Only the texts the pool shows: the first line of each name.
  auto check = [&](const TStrings& strings, const std::string& languages, const std::string& users) {
    for (const auto& entry : strings.Names) {
      // Matching by line number leaves out characters in comments and other keys, as well as in
      // repeated definitions that the string table did not take.
      auto found = lacking.find(entry.second.Number);
      if (found == lacking.end()) continue;
      std::string shown;
      for (uint32_t code : found->second) shown += Concat({shown.empty() ? "" : ", ", ShownCharacter(code)});
      Model.Warn(
          Finding::UnshowableCharacter, entry.second.Number,
          Concat({"string ", Quoted(entry.second.Name()), " holds ", shown, ", which Windows in ", languages, " (",
                  LanguagesCodePage, ") cannot show: ", users, " see \"?\" or a similar letter in its place"}));
    }
  };
  std::string all;
  // Builds a list such as "A, B and C": nothing before the first name, " and " before the last, a
  // comma before those between.
  for (int i = 0; i < LanguageCount; ++i)
    all += Concat({i == 0 ? "" : i + 1 == LanguageCount ? " and " : ", ", LanguageName(i)});
  check(All, all, "all users");
  for (int i = 0; i < LanguageCount; ++i)
    check(Languages[i], std::string(LanguageName(i)), Concat({LanguageName(i), " users"}));
}

namespace {
// The ids an allowing comment names ("; check: allow missing-icon16,
// leaves-medium"), or none for any other line.
std::vector<std::string> AllowedIds(std::string_view line) {
  auto trim = [](std::string_view text) {
    // A text of blanks only gives an empty view, so the callers need just one test for emptiness.
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::string_view();
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
  };
  std::vector<std::string> ids;
  line = trim(line);
  if (line.empty() || line[0] != ';') return ids;
  line = trim(line.substr(1));
  // Each word has to stand at the start of what is left and is then cut off with the blanks after
  // it, so the comment may be written with or without blanks between its parts. A missing word
  // makes it an ordinary comment without ids.
  for (std::string_view word : {std::string_view("check:"), std::string_view("allow")}) {
    if (line.size() < word.size() || !SameName(line.substr(0, word.size()), word)) return ids;
    line = trim(line.substr(word.size()));
  }
  size_t pos = 0;
  while (pos < line.size()) {
    // Past the last separator find_first_of gives npos, which min turns into the end of the line.
    const size_t end = std::min(line.find_first_of(" \t,", pos), line.size());
    // Adjacent separators make empty pieces, which are dropped. In "missing-icon16, leaves-medium"
    // the first id ends at 14; at 15 the blank gives an empty piece, and the second id starts at
    // 16.
    if (end > pos) ids.emplace_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return ids;
}
}  // namespace

void TMediumChecker::Impl::ApplyAllowComments() {
  // The lines as the reader splits them: CR LF, LF or CR; a NUL ends the
  // file.
  const std::string text = ScriptTextToAnsi(Text);
  std::vector<std::string_view> lines;
  // Without a NUL, find gives npos and min keeps the whole text.
  const std::string_view all(text.data(), std::min(text.size(), text.find('\0')));
  // The <= lets the last line through when no line end follows it; an empty text gives one empty
  // line.
  for (size_t pos = 0; pos <= all.size();) {
    const size_t end = std::min(all.find_first_of("\r\n", pos), all.size());
    lines.push_back(all.substr(pos, end - pos));
    // Two characters are skipped only for CR directly followed by LF. At the end of the text pos
    // becomes one more than the size, which ends the loop.
    pos = end + (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n' ? 2 : 1);
  }
  // Used runs parallel to Ids and records which of them have removed a finding.
  struct TAllow {
    std::vector<std::string> Ids;
    std::vector<bool> Used;
  };
  std::map<uint32_t, TAllow> allows;  // by the line of the comment
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> ids = AllowedIds(lines[i]);
    // Keyed by the line number counted from 1, as findings are; the vector index counts from 0.
    if (!ids.empty()) allows[static_cast<uint32_t>(i + 1)] = TAllow{ids, std::vector<bool>(ids.size())};
  }
  if (allows.empty()) return;
  std::vector<TDiagnostic>& found = Model.Diagnostics;
  // The marks are written through the reference to allows, not into the lambda, because remove_if
  // may copy its predicate.
  found.erase(std::remove_if(found.begin(), found.end(),
                             [&](const TDiagnostic& d) {
                               auto allow = allows.find(d.Line - 1);
                               if (d.Line < 2 || allow == allows.end()) return false;
                               for (size_t k = 0; k < allow->second.Ids.size(); ++k)
                                 if (allow->second.Ids[k] == d.Id) {
                                   // One id removes all findings of its kind on the line, since
                                   // each finding is tested anew. If the id stands twice in the
                                   // comment, only its first mention is marked as used.
                                   allow->second.Used[k] = true;
                                   return true;
                                 }
                               return false;
                             }),
              found.end());
  std::vector<std::string_view> known(std::begin(Finding::All), std::end(Finding::All));
  // Done after the removal, so that the marks are complete and an allow comment cannot silence the
  // findings about allow comments.
  for (const auto& entry : allows)
    for (size_t k = 0; k < entry.second.Ids.size(); ++k) {
      const std::string& id = entry.second.Ids[k];
      // An unknown id can never match, so it is reported for its spelling only and not also as
      // unused.
      if (!Finding::Known(id)) {
        const std::string nearest = Nearest(id, known);
        Model.Warn(Finding::AllowUnknown, entry.first,
                   Concat({"no finding is called ", Quoted(id), nearest.empty() ? "" : "; did you mean ",
                           nearest.empty() ? "" : Quoted(nearest), nearest.empty() ? "" : "?"}));
      } else if (!entry.second.Used[k]) {
        Model.Warn(Finding::AllowUnused, entry.first,
                   Concat({"nothing on the next line is reported as ", Quoted(id), ": this comment allows nothing"}));
      }
    }
}

std::string TMediumChecker::Graph(TGraphFormat format) const {
  // The graph needs only the built model: no strings are read and no checks are run. Impl is
  // reached through a pointer, which is why this const method can still build the model on its
  // first call.
  FImpl->Build();
  return RenderGraph(FImpl->Model, format);
}
