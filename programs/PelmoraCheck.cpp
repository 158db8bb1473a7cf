// PelmoraCheck: checks a medium's configuration before it ships.
//
//   PelmoraCheck [--graph dot|mermaid] MEDIUM_FOLDER_OR_INI
//   PelmoraCheck --print script|actions MEDIUM_FOLDER_OR_INI
//   PelmoraCheck --print programs FILE...
//   PelmoraCheck --first-action NAME --write COPY MEDIUM_FOLDER_OR_INI
//
// Prints one line per finding, "file:line: error|warning|note: message
// [id]", sorted by line; the id is what a "; check: allow <id>" comment on
// the line before names to mark the finding as intended. Exit code 0 when the medium is clean, 1 with warnings only, 2
// with errors, and 2 when it cannot check at all (bad arguments, no
// configuration). With --graph the action chain goes to standard output as
// a graph and the findings to standard error. --print answers the tools
// around the programs (checker/MediumPrint.h).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "checker/FirstAction.h"
#include "checker/MediumChecker.h"
#include "checker/MediumInput.h"
#include "checker/MediumPrint.h"

namespace {
const char Usage[] =
    "usage: PelmoraCheck [--graph dot|mermaid] MEDIUM_FOLDER_OR_INI\n"
    "       PelmoraCheck --print script|actions MEDIUM_FOLDER_OR_INI\n"
    "       PelmoraCheck --print programs FILE...\n"
    "       PelmoraCheck --first-action NAME --write COPY MEDIUM_FOLDER_OR_INI\n"
    "Checks the configuration of a medium (the folder that holds Pelmora.ini, or the file itself).\n"
    "--graph dot prints the action chain for Graphviz, which draws it: ... | dot -Tsvg -o chain.svg\n"
    "(Debian package graphviz); --graph mermaid prints it for Mermaid.\n"
    "Exit code: 0 clean, 1 warnings only, 2 errors.\n"
    "--print checks nothing; it prints what the programs make of the medium, for tools:\n"
    "  script    one line: the path of the script the menu program reads (in a folder: Pelmora.ini,\n"
    "            else the one .ini beside a program of its name, else the only .ini)\n"
    "  actions   one line per action the menu program loads, in load order: NAME<TAB>TYPE, TYPE the\n"
    "            type word as registered, or - for an action of no registered kind\n"
    "  programs  one line per file: KIND<TAB>SIGNATURE<TAB>PATH, KIND launcher (a setup launcher\n"
    "            carrying its setup program), program (another Windows program) or other;\n"
    "            SIGNATURE signed (it has a certificate table) or unsigned\n"
    "  Exit code 0, or 2 with the reason on standard error.\n"
    "--first-action writes to COPY the medium's script starting at the action NAME (exact letter case)\n"
    "in place of its FirstAction, in the script's own encoding; the medium is never written.\n"
    "  Exit code 0 written, 1 no action of that name (the nearest is suggested), 2 other errors.\n";

int UsageError(const char* message) {
  if (message) std::fprintf(stderr, "PelmoraCheck: %s\n", message);
  std::fputs(Usage, stderr);
  return 2;
}

// PelmoraCheck --print WHAT ARGUMENTS...
int Print(int argc, char** argv) {
  if (argc < 3) return UsageError("--print needs what to print: script, actions or programs");
  const std::string what = argv[2];
  const std::vector<std::string> arguments(argv + 3, argv + argc);
  std::string out, err;
  int code;
  if (what == PrintTexts::Programs) {
    if (arguments.empty()) return UsageError("--print programs needs the files");
    code = PrintPrograms(arguments, out, err);
  } else if (what == PrintTexts::Script || what == PrintTexts::Actions) {
    if (arguments.size() != 1) return UsageError("name one medium");
    code = what == PrintTexts::Script ? PrintScript(arguments[0], out, err) : PrintActions(arguments[0], out, err);
    if (!err.empty()) err += "\n";
  } else {
    return UsageError("--print takes script, actions or programs");
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  // Each reason on a line of its own, after the program's name.
  for (size_t at = 0; at < err.size();) {
    const size_t end = err.find('\n', at);
    std::fprintf(stderr, "PelmoraCheck: %s\n", err.substr(at, end - at).c_str());
    at = end + 1;
  }
  return code;
}

// PelmoraCheck --first-action NAME --write COPY MEDIUM
int FirstAction(int argc, char** argv) {
  if (argc != 6 || std::strcmp(argv[3], FirstActionTexts::WriteOption) != 0)
    return UsageError("--first-action NAME --write COPY MEDIUM_FOLDER_OR_INI");
  std::string err;
  const int code = WriteFirstAction(argv[5], argv[2], argv[4], err);
  if (code != 0) std::fprintf(stderr, "PelmoraCheck: %s\n", err.c_str());
  return code;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], PrintTexts::Option) == 0) return Print(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], FirstActionTexts::Option) == 0) return FirstAction(argc, argv);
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
