#pragma once
// The medium checker: reads a medium's configuration as the menu program
// does and reports what the program would silently do otherwise than the
// author meant (a misspelt action name ends the run, a missing text shows
// empty to the users of one language, "StayOpen=true" is off), and what it
// would refuse to load at all.
//
// How it works: the configuration is parsed by the program's own reader,
// which remembers the line of every section and key. A model of the script
// (actions, installer groups, string names, files) is built from the
// sections by the rules the loaders follow, every reference in it is
// resolved as at run time, and the action chain is walked from
// "FirstAction". Then the medium is loaded for real, on the load-only
// machine, once on a screen of many colours and once on a 16-colour one
// (each reads another icon of every group); an error the program would
// raise is reported with its own text.
//
// Every finding has a stable id (checker/Findings.h). A comment on the line
// before the one reported, "; check: allow <id>...", marks it as intended
// and leaves it out. Files are read only when they are regular files inside
// the medium folder, and only so far (checker/MediumFolder.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A note tells the author something the program handles well (a file in
// UTF-8, say); it alone does not change the exit code.
enum class TSeverity { Note, Warning, Error };

struct TDiagnostic {
  uint32_t Line;  // in the configuration file, from 1
  TSeverity Severity;
  std::string Message;
  const char* Id;  // the kind of finding (checker/Findings.h)
};

// "error", "warning" or "note".
const char* SeverityWord(TSeverity severity);
// A finding as the checker prints it after "file:line: ":
// "warning: message [id]".
std::string FindingText(const TDiagnostic& diagnostic);

enum class TGraphFormat { Dot, Mermaid };

class TMediumChecker {
 public:
  // iniText: the configuration's content; mediumFolder: the folder on this
  // machine against which its relative paths resolve, and that holds the
  // configuration; programName: the menu program's file name there, the
  // configuration's own name with ".exe" ("Start.exe" reads "Start.ini").
  TMediumChecker(const std::string& iniText, const std::string& mediumFolder,
                 const std::string& programName = "Pelmora.exe");
  ~TMediumChecker();
  TMediumChecker(const TMediumChecker&) = delete;
  TMediumChecker& operator=(const TMediumChecker&) = delete;

  // Every finding, sorted by line (findings of one line in the order made).
  std::vector<TDiagnostic> Check();
  // The action chain as a graph: actions, installer groups, "Exit", and the
  // branches between them labelled with the key that makes them.
  std::string Graph(TGraphFormat format) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

// 0 when there is nothing or notes alone, 1 with warnings but no error, 2
// with an error.
int ExitCodeOf(const std::vector<TDiagnostic>& diagnostics);
