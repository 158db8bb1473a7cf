#pragma once
// Helpers of the end-to-end tests of the three simple action kinds: a
// medium with Pelmora and copies of the recording test program, and the
// records those copies leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/rig/Rig.h"

namespace ActionsE2E {

const DWORD ExitWait = 30000;

// One run of a recording test program, as it wrote it down.
struct RunRecord {
  long long Start = -1;
  long long End = -1;
  std::string CommandLine;
  std::string CurrentDir;
  std::string Show;
  std::vector<std::pair<std::string, std::string>> Environment;
};

// Every run recorded in a log, in order.
inline std::vector<RunRecord> ParseRecords(const std::string& log) {
  std::vector<RunRecord> runs;
  size_t pos = 0;
  while (pos < log.size()) {
    size_t end = log.find('\n', pos);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(pos, end - pos);
    pos = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "start") runs.push_back(RunRecord()), runs.back().Start = std::stoll(value);
    if (runs.empty()) continue;
    RunRecord& run = runs.back();
    if (key == "end") run.End = std::stoll(value);
    if (key == "cmdline") run.CommandLine = value;
    if (key == "cwd") run.CurrentDir = value;
    if (key == "show") run.Show = value;
    if (key.rfind("env.", 0) == 0) run.Environment.emplace_back(key.substr(4), value);
  }
  return runs;
}

// A scratch medium holding Pelmora.exe and its Pelmora.ini.
class Medium : public Rig::ScratchMedium {
 public:
  explicit Medium(const std::string& name) : Rig::ScratchMedium(name) {
    Exe = AddProgram(Rig::PelmoraExe(), "Pelmora.exe");
  }
  // Copies the recording program to relative (a folder in it must exist)
  // with its settings; its log is the same path with ".log".
  std::string AddRecorder(const std::string& relative, const std::string& settings = "",
                          const std::string& source = "testprog_record") {
    const std::string path = AddProgram(Rig::TestProgram(source), relative);
    WriteFile(WithoutExtension(relative) + ".cfg", settings);
    return path;
  }
  std::vector<RunRecord> Runs(const std::string& relative) const {
    return ParseRecords(ReadFile(WithoutExtension(relative) + ".log"));
  }
  static std::string WithoutExtension(const std::string& path) { return path.substr(0, path.find_last_of('.')); }

  std::string Exe;
};

// Runs Pelmora from workDir until it ends on its own; fails the test when
// it shows any window, does not end in time or ends with another code than 0.
inline void RunToEnd(const Medium& medium, const std::string& workDir, Rig::Here at = {}) {
  Rig::Process program(medium.Exe, workDir, "", Rig::Streams::Inherited, at);
  if (!Rig::NoWindowUntilExit(program, ExitWait, at)) return;
  DWORD code = 99;
  program.WaitExit(0, &code);
  if (code != 0) ADD_FAILURE_AT(at.File, at.Line) << "Pelmora ended with " << code << " instead of 0";
}

}  // namespace ActionsE2E
