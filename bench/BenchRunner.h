// Runs the registered benchmarks of a benchmark program and answers each one's real time per
// iteration by its run name (and its CPU time by the run name and "/cpu"), for the ratios the
// program prints afterwards. Runs are repeated and interleaved by default (the machine may be busy
// with other work); flags given on the command line come later and win. Main thread, once per
// program.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps the real and CPU times per iteration of every benchmark: the medians when runs are
// repeated.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      times[run.run_name.str()] = run.GetAdjustedRealTime();
      times[run.run_name.str() + "/cpu"] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

inline std::map<std::string, double> RunBenchmarks(int argc, char** argv) {
  std::vector<char*> args{argv[0]};
  std::string defaults[] = {"--benchmark_repetitions=5",
                            "--benchmark_enable_random_interleaving=true",
                            "--benchmark_report_aggregates_only=true"};
  for (std::string& d : defaults) args.push_back(d.data());
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.times;
}

}  // namespace bench
