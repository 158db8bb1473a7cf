// PelmoraCheck: checks a medium's configuration before it ships.
//
//   PelmoraCheck [--graph dot|mermaid] MEDIUM_FOLDER_OR_INI
//
// Prints one line per finding, "file:line: error|warning|note: message
// [id]", sorted by line; the id is what a "; check: allow <id>" comment on
// the line before names to mark the finding as intended. Exit code 0 when the medium is clean, 1 with warnings only, 2
// with errors, and 2 when it cannot check at all (bad arguments, no
// configuration). With --graph the action chain goes to standard output as
// a graph and the findings to standard error.
#include <cstdio>
#include <cstring>
#include <string>

#include "checker/MediumChecker.h"
#include "checker/MediumInput.h"

namespace {
const char Usage[] =
    "usage: PelmoraCheck [--graph dot|mermaid] MEDIUM_FOLDER_OR_INI\n"
    "Checks the configuration of a medium (the folder that holds Pelmora.ini, or the file itself).\n"
    "--graph dot prints the action chain for Graphviz, which draws it: ... | dot -Tsvg -o chain.svg\n"
    "(Debian package graphviz); --graph mermaid prints it for Mermaid.\n"
    "Exit code: 0 clean, 1 warnings only, 2 errors.\n";

int UsageError(const char* message) {
  if (message) std::fprintf(stderr, "PelmoraCheck: %s\n", message);
  std::fputs(Usage, stderr);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string given;
  bool graph = false;
  TGraphFormat format = TGraphFormat::Dot;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (arg == "--graph") {
      if (i + 1 >= argc) return UsageError("--graph needs a format: dot or mermaid");
      const std::string value = argv[++i];
      if (value == "dot")
        format = TGraphFormat::Dot;
      else if (value == "mermaid")
        format = TGraphFormat::Mermaid;
      else
        return UsageError("--graph takes dot or mermaid");
      graph = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError(("unknown option " + arg).c_str());
    } else if (!given.empty()) {
      return UsageError("name one medium");
    } else {
      given = arg;
    }
  }
  if (given.empty()) return UsageError(nullptr);

  TMediumInput input;
  std::string message;
  if (!OpenMedium(given, input, message)) {
    std::fprintf(stderr, "PelmoraCheck: %s\n", message.c_str());
    return 2;
  }
  TMediumChecker checker(input.Text, input.Folder, input.ProgramName);
  std::FILE* findings = graph ? stderr : stdout;
  if (graph) {
    const std::string text = checker.Graph(format);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  const std::vector<TDiagnostic> diagnostics = checker.Check();
  for (const TDiagnostic& d : diagnostics)
    std::fprintf(findings, "%s:%u: %s\n", input.IniPath.c_str(), static_cast<unsigned>(d.Line), FindingText(d).c_str());
  std::fflush(stdout);
  return ExitCodeOf(diagnostics);
}
