// The checker's run: the model first, then each unit of checks in turn,
// the real load, and last the comments that allow findings.
#include "checker/MediumChecker.h"

#include <algorithm>

#include "checker/ActionGraph.h"
#include "checker/CommentedHeaders.h"
#include "checker/LoadCheck.h"
#include "checker/MediumCheckerImpl.h"
#include "platform/Text.h"

// Keeps one shared state per medium, on which both the findings and the graph are built. The check
// units leave their diagnostics in the model, and Check takes them out at the end, sorts them by
// line and folds them. The free functions turn finished diagnostics into an exit code and
// printable text.
TMediumChecker::TMediumChecker(const std::string& iniText, const std::string& mediumFolder,
                               const std::string& programName)
    : FImpl(new Impl(iniText, mediumFolder, programName)) {}

TMediumChecker::~TMediumChecker() = default;

int ExitCodeOf(const std::vector<TDiagnostic>& diagnostics) {
  int code = 0;
  for (const TDiagnostic& d : diagnostics)
    code = std::max(code, d.Severity == TSeverity::Error ? 2 : d.Severity == TSeverity::Warning ? 1 : 0);
  return code;
}

const char* SeverityWord(TSeverity severity) {
  return severity == TSeverity::Error ? "error" : severity == TSeverity::Warning ? "warning" : "note";
}

std::string FindingText(const TDiagnostic& diagnostic) {
  // A null Id drops the brackets too, leaving just "warning: message".
  return Concat({SeverityWord(diagnostic.Severity), ": ", diagnostic.Message, diagnostic.Id ? " [" : "",
                 diagnostic.Id ? diagnostic.Id : "", diagnostic.Id ? "]" : ""});
}

std::vector<TDiagnostic> TMediumChecker::Check() {
  Impl& m = *FImpl;
  m.Build();
  m.ReadStrings();
  if (m.Model.HasFirstAction) m.CheckNext(m.Model.FirstAction);
  for (const TActionModel& action : m.Model.Actions) {
    for (const TNameRef& ref : action.Next) m.CheckNext(ref);
    for (const TNameRef& ref : action.Groups) m.CheckGroupRef(ref);
    m.CheckGroupsOfMenu(action);
  }
  // A group with a negative section index is skipped, so its next-action names are not resolved
  // here.
  for (const TGroupModel& group : m.Model.Groups)
    if (group.Section >= 0)
      for (const TNameRef& ref : group.Next) m.CheckNext(ref);
  m.CheckChain();
  m.CheckLoops();
  m.CheckStrings();
  m.CheckFiles();
  m.CheckEncoding();
  CheckLoad(m.Model, m.Folder, m.Text);
  m.ApplyAllowComments();
  std::vector<TDiagnostic> result = std::move(m.Model.Diagnostics);
  // A moved-from vector has no guaranteed content; clearing it keeps these findings out of a
  // second Check.
  m.Model.Diagnostics.clear();
  std::stable_sort(result.begin(), result.end(),
                   [](const TDiagnostic& a, const TDiagnostic& b) { return a.Line < b.Line; });
  return FoldCommentedHeaders(m.Text, m.FolderPath, m.Program, std::move(result));
}

// Build does its work only once, so this may be called before or after Check; const holds because
// only the object behind the pointer changes.
std::string TMediumChecker::Graph(TGraphFormat format) const {
  FImpl->Build();
  return RenderGraph(FImpl->Model, format);
}
