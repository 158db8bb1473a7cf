// The headers with comments, found and cut in the script's own encoding:
// the characters that matter ("[", "]", ";", blanks, line ends) are ASCII,
// the same bytes in ANSI and UTF-8 and the same code units in UTF-16, so
// the text with the comments cut is the author's with nothing else changed
// and its lines where they were.
#include "checker/CommentedHeaders.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "checker/CheckerText.h"
#include "checker/Findings.h"
#include "engine/IniFiles.h"
#include "platform/Text.h"

namespace {
struct TCommented {
  uint32_t Line;
  size_t Cut, End;  // the units of the comment, from after "]" to the line's end
};

template <class C>
bool IsBlank(C c) {
  return c == C(' ') || c == C('\t');
}

// The lines as the reader splits them (CR LF, LF or CR; a NUL ends the
// text) whose text, trimmed, is "[name]" followed by blanks and a comment.
template <class C>
std::vector<TCommented> FindCommented(std::basic_string_view<C> text) {
  std::vector<TCommented> found;
  const size_t size = std::min(text.size(), text.find(C(0)));
  uint32_t number = 1;
  for (size_t pos = 0; pos <= size; ++number) {
    size_t end = pos;
    while (end < size && text[end] != C('\r') && text[end] != C('\n')) ++end;
    size_t start = pos;
    while (start < end && IsBlank(text[start])) ++start;
    if (start < end && text[start] == C('[')) {
      size_t close = start + 1;
      while (close < end && text[close] != C(']')) ++close;
      size_t after = close + 1;
      while (after < end && IsBlank(text[after])) ++after;
      if (close < end && after < end && text[after] == C(';')) found.push_back(TCommented{number, close + 1, end});
    }
    pos = end + (end + 1 < size && text[end] == C('\r') && text[end + 1] == C('\n') ? 2 : 1);
  }
  return found;
}

template <class C>
std::basic_string<C> Cut(std::basic_string_view<C> text, const std::vector<TCommented>& commented) {
  std::basic_string<C> out(text);
  for (auto it = commented.rbegin(); it != commented.rend(); ++it) out.erase(it->Cut, it->End - it->Cut);
  return out;
}

bool Same(const TDiagnostic& a, const TDiagnostic& b) {
  return a.Line == b.Line && a.Severity == b.Severity && a.Id == b.Id && a.Message == b.Message;
}
}  // namespace

std::vector<TDiagnostic> FoldCommentedHeaders(const std::string& text, const std::string& folder,
                                              const std::string& program, std::vector<TDiagnostic> found) {
  const TScriptEncoding encoding = ScriptEncodingOf(text);
  const std::string_view mark(text.data(), text.size() - ScriptTextAfterMark(text, encoding).size());
  const std::string_view body = ScriptTextAfterMark(text, encoding);
  std::vector<TCommented> commented;
  std::string fixed(mark);
  if (encoding == TScriptEncoding::Utf16) {
    std::u16string units(body.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<char16_t>(static_cast<uint8_t>(body[2 * i]) | static_cast<uint8_t>(body[2 * i + 1]) << 8);
    commented = FindCommented(std::u16string_view(units));
    if (commented.empty()) return found;
    for (char16_t c : Cut(std::u16string_view(units), commented))
      fixed += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    if (body.size() % 2) fixed += body.back();
  } else {
    commented = FindCommented(body);
    if (commented.empty()) return found;
    fixed += Cut(body, commented);
  }
  TMediumChecker again(fixed, folder, program);
  const std::vector<TDiagnostic> meant = again.Check();
  // Each finding the comments cause goes to the nearest such line at or
  // above it; one above them all (a list line naming the section), to the
  // first.
  std::vector<std::vector<const TDiagnostic*>> caused(commented.size());
  std::vector<TDiagnostic> kept;
  for (const TDiagnostic& d : found) {
    if (std::any_of(meant.begin(), meant.end(), [&](const TDiagnostic& m) { return Same(d, m); })) {
      kept.push_back(d);
      continue;
    }
    size_t owner = 0;
    for (size_t i = 0; i < commented.size(); ++i)
      if (commented[i].Line <= d.Line) owner = i;
    caused[owner].push_back(&d);
  }
  // The lines as the reader has them, in UTF-8.
  const std::string utf8 = ScriptTextToUtf8(text);
  const std::vector<TCommented> lines = FindCommented(std::string_view(utf8));
  for (size_t i = 0; i < commented.size(); ++i) {
    std::string shown;
    for (const TCommented& line : lines)
      if (line.Line == commented[i].Line) {
        size_t start = utf8.rfind('\n', line.Cut);
        const size_t cr = utf8.rfind('\r', line.Cut);
        start = start == std::string::npos ? cr : cr == std::string::npos ? start : std::max(start, cr);
        start = start == std::string::npos ? 0 : start + 1;
        shown = utf8.substr(start, line.End - start);
        const size_t first = shown.find_first_not_of(" \t");
        shown = first == std::string::npos ? std::string() : shown.substr(first);
      }
    std::set<std::string> ids;
    for (const TDiagnostic* d : caused[i]) ids.insert(d->Id ? d->Id : "");
    std::string named;
    for (const std::string& id : ids) named += Concat({named.empty() ? "" : ", ", id});
    const size_t count = caused[i].size();
    std::string folded;
    if (count == 1)
      folded = Concat({"; the 1 finding it causes is left out (", named, "): fix this line and check again"});
    else if (count > 1)
      folded = Concat({"; the ", IntToStr(static_cast<long long>(count)), " findings it causes are left out (", named,
                       "): fix this line and check again"});
    kept.push_back(TDiagnostic{commented[i].Line, TSeverity::Error,
                               Concat({"line ", Quoted(shown),
                                       ": a header followed by a comment is no header: put the comment on its own "
                                       "line",
                                       folded}),
                               Finding::CommentedHeader});
  }
  std::stable_sort(kept.begin(), kept.end(), [](const TDiagnostic& a, const TDiagnostic& b) { return a.Line < b.Line; });
  return kept;
}
