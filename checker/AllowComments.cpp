// Allowing comments: "; check: allow <id>..." on the line before a
// finding marks it as intended and leaves it out (on line 1, also the
// findings of line 1, where those of the whole file stand); an id that names no
// finding, or that allows nothing on the next line, is a finding itself.
#include <algorithm>
#include <map>

#include "checker/CheckerText.h"
#include "checker/MediumCheckerImpl.h"
#include "platform/Text.h"

namespace {
// The ids an allowing comment names ("; check: allow missing-icon16,
// leaves-medium"), or none for any other line.
std::vector<std::string> AllowedIds(std::string_view line) {
  auto trim = [](std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::string_view();
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
  };
  std::vector<std::string> ids;
  line = trim(line);
  if (line.empty() || line[0] != ';') return ids;
  line = trim(line.substr(1));
  for (std::string_view word : {std::string_view("check:"), std::string_view("allow")}) {
    if (line.size() < word.size() || !AnsiSameText(line.substr(0, word.size()), word)) return ids;
    line = trim(line.substr(word.size()));
  }
  size_t pos = 0;
  while (pos < line.size()) {
    const size_t end = std::min(line.find_first_of(" \t,", pos), line.size());
    if (end > pos) ids.emplace_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return ids;
}
}  // namespace

void TMediumChecker::Impl::ApplyAllowComments() {
  // The lines as the reader splits them: CR LF, LF or CR; a NUL ends the
  // file.
  const std::string text = ScriptTextToUtf8(Text);
  std::vector<std::string_view> lines;
  const std::string_view all(text.data(), std::min(text.size(), text.find('\0')));
  for (size_t pos = 0; pos <= all.size();) {
    const size_t end = std::min(all.find_first_of("\r\n", pos), all.size());
    lines.push_back(all.substr(pos, end - pos));
    pos = end + (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n' ? 2 : 1);
  }
  struct TAllow {
    std::vector<std::string> Ids;
    std::vector<bool> Used;
  };
  std::map<uint32_t, TAllow> allows;  // by the line of the comment
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> ids = AllowedIds(lines[i]);
    if (!ids.empty()) allows[static_cast<uint32_t>(i + 1)] = TAllow{ids, std::vector<bool>(ids.size())};
  }
  if (allows.empty()) return;
  std::vector<TDiagnostic>& found = Model.Diagnostics;
  found.erase(std::remove_if(found.begin(), found.end(),
                             [&](const TDiagnostic& d) {
                               // A finding of the whole file stands at line 1, before
                               // which no line is: a comment on line 1 allows it.
                               auto allow = allows.find(d.Line < 2 ? 1 : d.Line - 1);
                               if (allow == allows.end()) return false;
                               for (size_t k = 0; k < allow->second.Ids.size(); ++k)
                                 if (allow->second.Ids[k] == d.Id) {
                                   allow->second.Used[k] = true;
                                   return true;
                                 }
                               return false;
                             }),
              found.end());
  std::vector<std::string_view> known(std::begin(Finding::All), std::end(Finding::All));
  for (const auto& entry : allows)
    for (size_t k = 0; k < entry.second.Ids.size(); ++k) {
      const std::string& id = entry.second.Ids[k];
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
