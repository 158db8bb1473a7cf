// The checks of the string names: each one used is defined for every
// language (or by the fallback language), none is hidden by [Strings_All],
// and no path or text stands where a string name belongs.
#include <algorithm>
#include <map>

#include "checker/CheckerText.h"
#include "checker/MediumCheckerImpl.h"
#include "platform/Text.h"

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

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether it is a text: words with blanks between them.
bool LooksLikeText(std::string_view value) {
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
  std::string name;
  if (path) {
    std::string_view file = ref.Value;
    const size_t slash = file.find_last_of("\\/");
    if (slash != std::string_view::npos) file = file.substr(slash + 1);
    name = Alnum(file.substr(0, file.rfind('.')));
  }
  return name.empty() ? Alnum(ref.Item + ref.Key) : name;
}

// What users without a text see, by what the key is to the program.
bool IsShownText(TKeyRole role) { return role == TKeyRole::StringName || role == TKeyRole::Caption; }
}  // namespace

const TIniFileLines::TStoredLine* TMediumChecker::Impl::Holding(const std::string& value, bool path) const {
  // A path as Windows compares it (letter case, either slash), a text as
  // written; [Strings_All] first, which every language reads, and the
  // first line of a section.
  const std::string place = path ? TMediumFolder::Place(value) : std::string();
  auto holds = [&](std::string_view text) {
    if (text == value) return true;
    return !place.empty() && TMediumFolder::Place(std::string(text)) == place;
  };
  for (const TStrings* strings = &All; strings != Languages + LanguageCount;
       strings = strings == &All ? Languages : strings + 1) {
    const TIniFileLines::TStoredLine* first = nullptr;
    for (const auto& entry : strings->Names)
      if (holds(entry.second.Value()) && (!first || entry.second.Number < first->Number)) first = &entry.second;
    if (first) return first;
  }
  return nullptr;
}

void TMediumChecker::Impl::CheckUnknownString(const TTextRef& ref) {
  const bool path = LooksLikePath(ref.Value);
  if (path || LooksLikeText(ref.Value)) {
    const char* what = path ? "path" : "text";
    const std::string start = Concat({ref.Key, " ", Quoted(ref.Value), " looks like a ", what,
                                      ": this key holds a string name, not a ", what, ": "});
    if (const TIniFileLines::TStoredLine* holder = Holding(ref.Value, path)) {
      Model.Fail(Finding::StringNotPath, ref.Line,
                 Concat({start, "string ", Quoted(holder->Name()), " at ", LineText(holder->Number), " holds this ",
                         what, " already: write ", ref.Key, "=", holder->Name()}));
      return;
    }
    const std::string name = SuggestedName(ref, path);
    Model.Fail(Finding::StringNotPath, ref.Line,
               Concat({start, "add ", name, "=", ref.Value, " to [", TStringPool::AllLanguagesSection, "] and write ",
                       ref.Key, "=", name}));
    return;
  }
  if (StringNames.empty()) {
    for (const auto& entry : All.Names) StringNames.push_back(entry.second.Name());
    for (const TStrings& language : Languages)
      for (const auto& entry : language.Names) StringNames.push_back(entry.second.Name());
    std::sort(StringNames.begin(), StringNames.end());  // the same suggestion on every run
  }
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
  std::map<std::string, TUse> used;
  for (const TTextRef& ref : Model.StringRefs) {
    auto inserted = used.emplace(FoldedName(ref.Value), TUse{&ref});
    TUse& use = inserted.first->second;
    if (!inserted.second && ref.Line < use.First->Line) use.First = &ref;
    use.Shown = use.Shown || IsShownText(ref.Role);
    use.Program = use.Program || ref.Role == TKeyRole::ProgramString;
  }
  std::vector<std::pair<const TTextRef*, bool>> onlyInLanguages;  // and whether it is a text shown
  for (const auto& entry : used) {
    const TTextRef& ref = *entry.second.First;
    if (All.Names.count(entry.first)) continue;
    int having = 0;
    for (const TStrings& language : Languages) having += language.Names.count(entry.first) ? 1 : 0;
    if (having == 0) {
      CheckUnknownString(ref);
      continue;
    }
    onlyInLanguages.emplace_back(&ref, entry.second.Shown);
    // An empty menu row, title or question is an error; a program not
    // started, or started without its parameters, is not seen at once. The
    // fallback language's text is only a note.
    const int fallback = Model.Fallback;
    for (int i = 0; i < LanguageCount; ++i) {
      if (!Languages[i].Exists || Languages[i].Names.count(entry.first)) continue;
      const std::string start = Concat({"string ", Quoted(ref.Value), " is missing from [", LanguageSection(i), "]: "});
      if (fallback >= 0 && fallback != i && Languages[fallback].Names.count(entry.first))
        Model.Note(Finding::MissingString, ref.Line,
                   Concat({start, LanguageName(i), " users ", entry.second.Shown ? "see" : "get", " the ",
                           LanguageName(fallback), " text"}));
      else if (entry.second.Shown)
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
      auto all = All.Names.find(entry.first);
      if (all != All.Names.end())
        Model.Warn(Finding::HiddenString, entry.second.Number,
                   Concat({"string ", Quoted(entry.second.Name()), " is hidden by the one in [",
                           TStringPool::AllLanguagesSection, "] at ", LineText(all->second.Number), ": ",
                           LanguageName(i), " users see that one"}));
    }
}

void TMediumChecker::Impl::CheckMissingLanguages(const std::vector<std::pair<const TTextRef*, bool>>& onlyInLanguages) {
  // A language without a section of its own gets no language texts at all:
  // one finding per language, naming the first few things its users miss.
  uint32_t firstLanguageLine = 0;
  for (const TStrings& language : Languages)
    if (language.Exists && (firstLanguageLine == 0 || language.HeaderLine < firstLanguageLine))
      firstLanguageLine = language.HeaderLine;
  if (onlyInLanguages.empty() || firstLanguageLine == 0) return;
  // The texts they see empty, by line; or, without any, what they miss.
  std::vector<const TTextRef*> shown, other;
  for (const auto& entry : onlyInLanguages) (entry.second ? shown : other).push_back(entry.first);
  std::vector<const TTextRef*>& refs = shown.empty() ? other : shown;
  std::sort(refs.begin(), refs.end(), [](const TTextRef* a, const TTextRef* b) { return a->Line < b->Line; });
  const size_t listed = std::min<size_t>(refs.size(), 3);
  std::string names;
  for (size_t i = 0; i < listed; ++i) names += Concat({i ? ", " : "", refs[i]->What()});
  if (refs.size() > listed) names += Concat({" and ", IntToStr(static_cast<long long>(refs.size() - listed)), " more"});
  // A language added to the table after the first six reads English when
  // its section is missing, as it did before it was added: nothing to say.
  const int fallback = Model.Fallback;
  const bool fallbackExists = fallback >= 0 && Languages[fallback].Exists;
  for (int i = 0; i < TStringPool::AlwaysReadLanguages; ++i)
    if (!Languages[i].Exists && fallbackExists)
      Model.Note(Finding::MissingLanguage, firstLanguageLine,
                 Concat({"there is no [", LanguageSection(i), "] section: ", LanguageName(i), " users see the ",
                         LanguageName(fallback), " texts"}));
    else if (!Languages[i].Exists)
      Model.Warn(Finding::MissingLanguage, firstLanguageLine,
                 Concat({"there is no [", LanguageSection(i), "] section: ", LanguageName(i),
                         shown.empty() ? " users get no program paths or parameters where the other languages have "
                                         "theirs: "
                                       : " users see empty texts where the other languages have theirs: ",
                         names}));
}
