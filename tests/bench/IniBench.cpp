// How the configuration reader scales with the size of the file. Each run
// generates a script of N action sections (a handful of keys each, as
// actions and installer groups have), a list naming them all, and a string
// pool of N texts, then does what loading does: parse the text, find every
// listed section by name and copy its values, look keys up in the copies,
// and resolve texts through the pool. Figures are nanoseconds per line of
// the file (or per text looked up); they must stay flat as N grows.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/IniFiles.h"
#include "engine/StringPool.h"

namespace {

struct Script {
  std::string Text;
  int Lines = 0;
};

Script MakeScript(int sections) {
  Script script;
  auto line = [&script](const std::string& text) {
    script.Text += text;
    script.Text += "\r\n";
    ++script.Lines;
  };
  line("[PelmoraMain]");
  line("FirstAction=Action0");
  line("[PelmoraActionsList]");
  for (int i = 0; i < sections; ++i) line("Action" + std::to_string(i) + "=" + std::to_string(i));
  for (int i = 0; i < sections; ++i) {
    const std::string n = std::to_string(i);
    line("");
    line("[PelmoraAction_" + n + "]");
    line("Type=ExecuteProgram");
    line("Name=Action" + n);
    line("ExePath=Program" + n);
    line("Parameters=Parameters" + n);
    line("WaitForExit=True");
    line("ActionAfter=Action" + std::to_string(i + 1));
  }
  line("[Strings_All]");
  for (int i = 0; i < sections; ++i) line("Program" + std::to_string(i) + "=Setup" + std::to_string(i) + ".exe");
  line("[Strings_English]");
  for (int i = 0; i < sections; ++i) line("Parameters" + std::to_string(i) + "=/lang:en /item:" + std::to_string(i));
  return script;
}

const Script& ScriptOf(int sections) {
  static std::map<int, Script> scripts;
  auto it = scripts.find(sections);
  if (it == scripts.end()) it = scripts.emplace(sections, MakeScript(sections)).first;
  return it->second;
}

void PerLine(benchmark::State& state, int lines) {
  state.counters["lines"] = lines;
  state.counters["per_line"] =
      benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The reads of loading: every section of the list found by name, its values
// copied and its keys read.
size_t ReadEverySection(const TMemIniFile& ini) {
  size_t found = 0;
  TSectionValues list;
  TSectionValues section;
  ini.ReadSectionValues("PelmoraActionsList", list);
  for (int i = 0; i < list.Count(); ++i) {
    // As the repositories load: the value of the line's own name names the
    // section, behind the section prefix.
    ini.ReadSectionValues("PelmoraAction_" + list.Values(list.Names(i)), section);
    found += section.Values("Type").size() + section.Values("Name").size() + section.Values("ActionAfter").size();
  }
  return found + ini.ReadString("PelmoraMain", "FirstAction", "Exit").size();
}

void BM_Parse(benchmark::State& state) {
  const Script& script = ScriptOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TMemIniFile ini(script.Text);
    benchmark::DoNotOptimize(ini.SectionExists("PelmoraMain"));
  }
  PerLine(state, script.Lines);
}

void BM_ReadEverySection(benchmark::State& state) {
  const Script& script = ScriptOf(static_cast<int>(state.range(0)));
  const TMemIniFile ini(script.Text);
  for (auto _ : state) benchmark::DoNotOptimize(ReadEverySection(ini));
  PerLine(state, script.Lines);
}

// Parse and read together: the whole cost of loading the reader's part.
void BM_Load(benchmark::State& state) {
  const Script& script = ScriptOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TMemIniFile ini(script.Text);
    benchmark::DoNotOptimize(ReadEverySection(ini));
  }
  PerLine(state, script.Lines);
}

// Every action resolving its texts through a pool of N strings each side.
void BM_PoolGetString(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  const TMemIniFile ini(ScriptOf(sections).Text);
  std::vector<std::string> names;
  for (int i = 0; i < sections; ++i) {
    names.push_back("Program" + std::to_string(i));
    names.push_back("parameters" + std::to_string(i));
  }
  for (auto _ : state) {
    TStringPool::Instance()->LoadFromIni(ini);
    size_t total = 0;
    for (const std::string& name : names) total += TStringPool::Instance()->GetString(name).size();
    benchmark::DoNotOptimize(total);
  }
  TStringPool::FreeInstance();
  state.counters["lines"] = static_cast<double>(names.size());
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(names.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

double Min(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Several short repetitions, summarised by the fastest: on a shared machine
// the slower runs measure the neighbours as much as the reader.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
  b->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics("min", Min);
}

BENCHMARK(BM_Parse)->Apply(Sizes);
BENCHMARK(BM_ReadEverySection)->Apply(Sizes);
BENCHMARK(BM_Load)->Apply(Sizes);
BENCHMARK(BM_PoolGetString)->Apply(Sizes);

// Passes every run on to the console and keeps the fastest time per line,
// so that a summary can show how it grows from the smallest file to the
// largest.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto it = run.counters.find("per_line");
      if (it == run.counters.end() || run.error_occurred || run.aggregate_name != "min") continue;
      // The counter is an inverted rate: seconds per line.
      FFigures[run.run_name.function_name].push_back({run.run_name.args, it->second.value * 1e9});
    }
  }
  void Summarize() const {
    std::printf("\nns per line (per text looked up for BM_PoolGetString), fastest of 5 repetitions;\n");
    std::printf("growth = time per line in the largest file / in the smallest\n");
    std::printf("%-22s %10s %10s %10s %8s\n", "sections", "1000", "10000", "100000", "growth");
    for (const auto& [bench, figures] : FFigures) {
      std::printf("%-22s", bench.c_str());
      for (const auto& figure : figures) std::printf(" %10.1f", figure.second);
      if (figures.size() >= 2) std::printf(" %7.2fx", figures.back().second / figures.front().second);
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, std::vector<std::pair<std::string, double>>> FFigures;
};

}  // namespace

int main(int argc, char** argv) {
  // Keep freed memory in the process. Otherwise glibc hands the big blocks
  // back to the kernel after every iteration, and the next parse spends its
  // time in page faults: the figures would measure the allocator's
  // trimming, not the reader (a program loads its file once, into memory
  // that is fresh either way).
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Summarize();
  benchmark::Shutdown();
  return 0;
}
