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
  bool Exists = false;
  uint32_t HeaderLine = 0;
  std::unordered_map<std::string, TIniFileLines::TStoredLine> Names;
};
}  // namespace

struct TMediumChecker::Impl {
  Impl(const std::string& text, const std::string& folder) : Model(text), Folder(folder), Text(text) {}
  TMediumModel Model;
  TMediumFolder Folder;
  std::string Text;
  bool Built = false;

  TStrings All;
  TStrings Languages[LanguageCount];

  void Build() {
    if (Built) return;
    Built = true;
    Model.Build();
  }
  void ReadStrings();
  // The action a next-action name finds (its index), or -1 for "Exit" and
  // for a name that finds none.
  long long Target(const std::string& name) const {
    if (name == ExitActionName) return -1;
    auto it = Model.ActionByName.find(name);
    return it == Model.ActionByName.end() ? -1 : static_cast<long long>(it->second);
  }
  void CheckNext(const TNameRef& ref);
  void CheckGroupRef(const TNameRef& ref);
  void CheckChain();
  void CheckLoops();
  void CheckStrings();
  void CheckFiles();
  void CheckEncoding();
};

TMediumChecker::TMediumChecker(const std::string& iniText, const std::string& mediumFolder)
    : FImpl(new Impl(iniText, mediumFolder)) {}

TMediumChecker::~TMediumChecker() = default;

int ExitCodeOf(const std::vector<TDiagnostic>& diagnostics) {
  int code = 0;
  for (const TDiagnostic& d : diagnostics)
    code = std::max(code, d.Severity == TSeverity::Error ? 2 : d.Severity == TSeverity::Warning ? 1 : 0);
  return code;
}

std::vector<TDiagnostic> TMediumChecker::Check() {
  Impl& m = *FImpl;
  m.Build();
  m.ReadStrings();
  if (m.Model.HasFirstAction) m.CheckNext(m.Model.FirstAction);
  for (const TActionModel& action : m.Model.Actions) {
    for (const TNameRef& ref : action.Next) m.CheckNext(ref);
    for (const TNameRef& ref : action.Groups) m.CheckGroupRef(ref);
  }
  for (const TGroupModel& group : m.Model.Groups)
    if (group.Section >= 0)
      for (const TNameRef& ref : group.Next) m.CheckNext(ref);
  m.CheckChain();
  m.CheckLoops();
  m.CheckStrings();
  m.CheckFiles();
  m.CheckEncoding();
  CheckLoad(m.Model, m.Folder, m.Text);
  std::vector<TDiagnostic> result = std::move(m.Model.Diagnostics);
  m.Model.Diagnostics.clear();
  std::stable_sort(result.begin(), result.end(),
                   [](const TDiagnostic& a, const TDiagnostic& b) { return a.Line < b.Line; });
  return result;
}

void TMediumChecker::Impl::CheckNext(const TNameRef& ref) {
  if (ref.Target == ExitActionName || Model.ActionByName.count(ref.Target)) return;
  if (!ref.Present) {
    Model.Warn(ref.Line, Concat({"no ", ref.Key, ": the run ends here; write ", ref.Key, "=", ExitActionName,
                                 " to end it on purpose"}));
    return;
  }
  if (ref.Target.empty()) {
    Model.Warn(ref.Line, Concat({ref.Key, " is empty: the run ends here; write ", ref.Key, "=", ExitActionName,
                                 " to end it on purpose"}));
    return;
  }
  std::string hint;
  if (SameName(ref.Target, ExitActionName)) {
    hint = Concat({"; the end of the run is written exactly ", Quoted(ExitActionName)});
  } else {
    for (const TActionModel& action : Model.Actions)
      if (action.FirstOfName && SameName(action.Name, ref.Target)) {
        hint = Concat({"; did you mean ", Quoted(action.Name), "? Action names are case-sensitive"});
        break;
      }
  }
  Model.Fail(ref.Line, Concat({ref.Key, " ", Quoted(ref.Target), " names no action: the run ends here", hint}));
}

void TMediumChecker::Impl::CheckGroupRef(const TNameRef& ref) {
  if (Model.GroupByName.count(ref.Target)) return;
  if (!ref.Present) {
    Model.Fail(ref.Line, Concat({"no ", ref.Key, " although ", ref.Count, " counts it: the menu leaves it out"}));
    return;
  }
  std::string hint;
  for (const TGroupModel& group : Model.Groups)
    if (group.FirstOfName && SameName(group.Name, ref.Target)) {
      hint = Concat({"; did you mean ", Quoted(group.Name), "? Group names are case-sensitive"});
      break;
    }
  Model.Fail(ref.Line,
             Concat({ref.Key, " ", Quoted(ref.Target), " names no installer group: the menu leaves it out", hint}));
}

void TMediumChecker::Impl::CheckChain() {
  // What the run can reach from FirstAction: actions by the names they
  // hand on, menus through their groups' ActionAfter.
  std::vector<bool> reached(Model.Actions.size());
  std::vector<bool> groupShown(Model.Groups.size());
  std::vector<size_t> work;
  auto visit = [&](const std::string& name) {
    const long long target = Target(name);
    if (target >= 0 && !reached[static_cast<size_t>(target)]) {
      reached[static_cast<size_t>(target)] = true;
      work.push_back(static_cast<size_t>(target));
    }
  };
  if (Model.HasFirstAction) visit(Model.FirstAction.Target);
  while (!work.empty()) {
    const TActionModel& action = Model.Actions[work.back()];
    work.pop_back();
    for (const TNameRef& ref : action.Next) visit(ref.Target);
    for (const TNameRef& ref : action.Groups) {
      auto group = Model.GroupByName.find(ref.Target);
      if (group == Model.GroupByName.end()) continue;
      groupShown[group->second] = true;
      for (const TNameRef& after : Model.Groups[group->second].Next) visit(after.Target);
    }
  }
  // When FirstAction itself finds nothing, that one error says it all.
  const bool started = Model.HasFirstAction && Target(Model.FirstAction.Target) >= 0;
  for (size_t i = 0; i < Model.Actions.size() && started; ++i) {
    const TActionModel& action = Model.Actions[i];
    if (action.FirstOfName && !reached[i] && action.Section >= 0)
      Model.Warn(action.Line, Concat({"action ", Quoted(action.Name), " is never reached from ",
                                      TPelmora::Keys.Keys[TPelmora::FirstActionKey].Name}));
  }
  // Groups that no menu names at all (whether reached or not).
  std::vector<bool> named(Model.Groups.size());
  for (const TActionModel& action : Model.Actions)
    for (const TNameRef& ref : action.Groups) {
      auto group = Model.GroupByName.find(ref.Target);
      if (group != Model.GroupByName.end()) named[group->second] = true;
    }
  for (size_t i = 0; i < Model.Groups.size(); ++i)
    if (Model.Groups[i].FirstOfName && !named[i] && Model.Groups[i].Section >= 0)
      Model.Warn(Model.Groups[i].Line,
                 Concat({"group ", Quoted(Model.Groups[i].Name), " is shown by no installation menu"}));
}

void TMediumChecker::Impl::CheckLoops() {
  // Registry tests alone show nothing and start nothing: a cycle made of
  // them alone spins forever once entered. Strongly connected parts of the
  // graph of registry tests (Tarjan's method, without recursion, so that
  // long chains cannot exhaust the stack).
  const size_t n = Model.Actions.size();
  auto isTest = [&](long long i) {
    return i >= 0 && Model.Actions[static_cast<size_t>(i)].Keys == &TDetectProgramAction::Keys &&
           Model.Actions[static_cast<size_t>(i)].FirstOfName;
  };
  std::vector<std::vector<size_t>> edges(n);
  for (size_t i = 0; i < n; ++i) {
    if (!isTest(static_cast<long long>(i))) continue;
    for (const TNameRef& ref : Model.Actions[i].Next) {
      const long long target = Target(ref.Target);
      if (isTest(target)) edges[i].push_back(static_cast<size_t>(target));
    }
  }
  const size_t unvisited = static_cast<size_t>(-1);
  std::vector<size_t> index(n, unvisited), low(n, 0);
  std::vector<bool> onStack(n);
  std::vector<size_t> stack;
  size_t counter = 0;
  struct TFrame {
    size_t Node;
    size_t Edge;
  };
  for (size_t root = 0; root < n; ++root) {
    if (!isTest(static_cast<long long>(root)) || index[root] != unvisited) continue;
    std::vector<TFrame> frames{{root, 0}};
    index[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!frames.empty()) {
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
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      if (low[v] == index[v]) {
        std::vector<size_t> part;
        size_t w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          part.push_back(w);
        } while (w != v);
        const bool selfLoop = std::find(edges[v].begin(), edges[v].end(), v) != edges[v].end();
        if (part.size() > 1 || selfLoop) {
          std::sort(part.begin(), part.end());
          std::string names;
          for (size_t a : part) names += Concat({names.empty() ? "" : ", ", Quoted(Model.Actions[a].Name)});
          Model.Fail(Model.Actions[part.front()].Line,
                     Concat({part.size() > 1 ? "actions " : "action ", names,
                             " can loop among registry tests, which show no window and start no program: the "
                             "run would then never end"}));
        }
      }
      frames.pop_back();
      if (!frames.empty()) low[frames.back().Node] = std::min(low[frames.back().Node], low[v]);
    }
  }
}

void TMediumChecker::Impl::ReadStrings() {
  auto read = [this](const char* section, TStrings& strings) {
    const int index = Model.Ini.SectionIndex(section);
    if (index < 0) return;
    strings.Exists = true;
    strings.HeaderLine = Model.Ini.SectionLineNumber(index);
    const int count = Model.Ini.StoredLineCount(index);
    strings.Names.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const TIniFileLines::TStoredLine line = Model.Ini.StoredLine(index, i);
      if (line.NameLength != std::string_view::npos) strings.Names.emplace(FoldedName(line.Name()), line);
    }
  };
  read(TStringPool::AllLanguagesSection, All);
  for (int i = 0; i < LanguageCount; ++i) read(LanguageSection(i), Languages[i]);
}

void TMediumChecker::Impl::CheckStrings() {
  // Each name once, where it is first used.
  std::map<std::string, const TTextRef*> used;
  for (const TTextRef& ref : Model.StringRefs) {
    auto inserted = used.emplace(FoldedName(ref.Value), &ref);
    if (!inserted.second && ref.Line < inserted.first->second->Line) inserted.first->second = &ref;
  }
  std::vector<std::pair<uint32_t, std::string>> onlyInLanguages;
  for (const auto& entry : used) {
    const TTextRef& ref = *entry.second;
    if (All.Names.count(entry.first)) continue;
    int having = 0;
    for (const TStrings& language : Languages) having += language.Names.count(entry.first) ? 1 : 0;
    if (having == 0) {
      Model.Fail(ref.Line, Concat({"string ", Quoted(ref.Value),
                                   " is defined in no strings section: every user sees an empty text"}));
      continue;
    }
    for (int i = 0; i < LanguageCount; ++i)
      if (Languages[i].Exists && !Languages[i].Names.count(entry.first))
        Model.Warn(ref.Line, Concat({"string ", Quoted(ref.Value), " is missing from [", LanguageSection(i),
                                     "]: ", LanguageName(i), " users see an empty text"}));
  }
  // A language without a section of its own gets no language texts at all.
  bool someOnlyInLanguages = false;
  for (const auto& entry : used) someOnlyInLanguages = someOnlyInLanguages || !All.Names.count(entry.first);
  uint32_t firstLanguageLine = 0;
  for (const TStrings& language : Languages)
    if (language.Exists && (firstLanguageLine == 0 || language.HeaderLine < firstLanguageLine))
      firstLanguageLine = language.HeaderLine;
  if (someOnlyInLanguages && firstLanguageLine != 0)
    for (int i = 0; i < LanguageCount; ++i)
      if (!Languages[i].Exists)
        Model.Warn(firstLanguageLine, Concat({"there is no [", LanguageSection(i), "] section: ", LanguageName(i),
                                              " users see empty texts where the other languages have theirs"}));
  // "Strings_All" comes first in the pool: a language cannot override it.
  for (int i = 0; i < LanguageCount; ++i)
    for (const auto& entry : Languages[i].Names) {
      auto all = All.Names.find(entry.first);
      if (all != All.Names.end())
        Model.Warn(entry.second.Number, Concat({"string ", Quoted(entry.second.Name()), " is hidden by the one in [",
                                                TStringPool::AllLanguagesSection, "] at ", Line(all->second.Number),
                                                ": ", LanguageName(i), " users see that one"}));
    }
}

void TMediumChecker::Impl::CheckFiles() {
  for (const TTextRef& ref : Model.Files)
    if (!TMediumFolder::IsOutsideMedium(ref.Value) && Folder.FindFile(ref.Value).empty())
      Model.Fail(ref.Line, Concat({"file ", Quoted(ref.Value), " (", ref.What, ") is not on the medium"}));
  // Program paths are string names: the file may differ by language. Each
  // definition is checked once, reported at its own line.
  std::map<uint32_t, bool> checked;
  for (const TTextRef& ref : Model.FileStrings) {
    const std::string folded = FoldedName(ref.Value);
    auto check = [&](const TIniFileLines::TStoredLine& line, std::string_view language) {
      if (!checked.emplace(line.Number, true).second) return;
      const std::string path(line.Value());
      if (path.empty() || TMediumFolder::IsOutsideMedium(path) || !Folder.FindFile(path).empty()) return;
      Model.Fail(line.Number,
                 Concat({"file ", Quoted(path), " (string ", Quoted(ref.Value), language.empty() ? "" : " for ",
                         language, ", ", ref.What, ") is not on the medium"}));
    };
    auto all = All.Names.find(folded);
    if (all != All.Names.end()) {
      check(all->second, "");
      continue;
    }
    for (int i = 0; i < LanguageCount; ++i) {
      auto found = Languages[i].Names.find(folded);
      if (found != Languages[i].Names.end()) check(found->second, LanguageName(i));
    }
  }
}

namespace {
// A character as the author would search for it: itself in UTF-8, and its
// code point.
std::string ShownCharacter(uint32_t code) {
  char utf8[4];
  size_t n = 0;
  if (code < 0x80) {
    utf8[n++] = static_cast<char>(code);
  } else if (code < 0x800) {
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
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
  return Concat({"\"", std::string_view(utf8, n), "\" (", hex, ")"});
}

// Windows in every language of the string pool (English, French, German,
// Spanish, Italian, Portuguese) shows ANSI text in code page 1252.
constexpr const char* LanguagesCodePage = "code page 1252";
}  // namespace

void TMediumChecker::Impl::CheckEncoding() {
  const TScriptEncoding encoding = ScriptEncodingOf(Text);
  if (encoding == TScriptEncoding::Ansi) return;
  const std::vector<char16_t> characters =
      Platform::UnicodeToUtf16(ScriptTextAfterMark(Text, encoding), encoding == TScriptEncoding::Utf16);
  Model.Note(1, Concat({"the file is written in ",
                        encoding == TScriptEncoding::Utf16        ? "UTF-16"
                        : encoding == TScriptEncoding::Utf8Marked ? "UTF-8 with a byte-order mark"
                                                                  : "UTF-8",
                        ": the program converts it to the system's ANSI code page as it loads it"}));
  // By line, as the reader counts lines: the characters, each once, that
  // the languages' code page lacks.
  std::map<uint32_t, std::vector<uint32_t>> lacking;
  uint32_t line = 1;
  const size_t n = characters.size();
  for (size_t i = 0; i < n && characters[i] != 0; ++i) {
    const char16_t c = characters[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < n && characters[i + 1] == '\n') ++i;
      ++line;
      continue;
    }
    if (Platform::CodePage1252Byte(c) >= 0) continue;
    uint32_t code = c;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && characters[i + 1] >= 0xDC00 && characters[i + 1] < 0xE000)
      code = 0x10000 + ((code - 0xD800) << 10) + (characters[++i] - 0xDC00u);
    std::vector<uint32_t>& codes = lacking[line];
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  if (lacking.empty()) return;
  // Only the texts the pool shows: the first line of each name.
  auto check = [&](const TStrings& strings, const std::string& languages, const std::string& users) {
    for (const auto& entry : strings.Names) {
      auto found = lacking.find(entry.second.Number);
      if (found == lacking.end()) continue;
      std::string shown;
      for (uint32_t code : found->second) shown += Concat({shown.empty() ? "" : ", ", ShownCharacter(code)});
      Model.Warn(
          entry.second.Number,
          Concat({"string ", Quoted(entry.second.Name()), " holds ", shown, ", which Windows in ", languages, " (",
                  LanguagesCodePage, ") cannot show: ", users, " see \"?\" or a similar letter in its place"}));
    }
  };
  std::string all;
  for (int i = 0; i < LanguageCount; ++i)
    all += Concat({i == 0 ? "" : i + 1 == LanguageCount ? " and " : ", ", LanguageName(i)});
  check(All, all, "all users");
  for (int i = 0; i < LanguageCount; ++i)
    check(Languages[i], std::string(LanguageName(i)), Concat({LanguageName(i), " users"}));
}

std::string TMediumChecker::Graph(TGraphFormat format) const {
  FImpl->Build();
  return RenderGraph(FImpl->Model, format);
}
