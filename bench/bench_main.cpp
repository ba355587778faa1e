// The benchmark program behind `make bench`: runs the timed benchmarks,
// gathers the byte counts and process figures, and prints every figure
// beside its reference from the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/art_bench.h"
#include "bench/art_import_figures.h"
#include "bench/art_worst_inputs.h"
#include "bench/comparison_table.h"
#include "bench/conversion_bench.h"
#include "bench/drawing_figures.h"
#include "bench/listing_bench.h"
#include "bench/process_figures.h"
#include "bench/timed_results.h"

namespace quarnel::bench {
namespace {

// Prints as usual and keeps the median of every repeated benchmark.
class MedianCollector : public benchmark::ConsoleReporter {
 public:
  explicit MedianCollector(TimedResults& results) : results_(results) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      const double nanoseconds = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      results_.record(run.run_name.function_name, nanoseconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  TimedResults& results_;
};

std::string processorName() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) != 0) continue;
    const auto colon = line.find(':');
    if (colon != std::string::npos) return line.substr(colon + 2);
  }
  return "unknown processor";
}

std::string machineLine() {
  return "Machine: " + std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)) + " cores online, " + processorName() +
         "; figures from one run of this program.";
}

}  // namespace
}  // namespace quarnel::bench

int main(int argc, char** argv) {
  using namespace quarnel::bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  registerConversionBenchmarks();
  registerListingBenchmarks();
  registerArtBenchmarks();
  TimedResults results;
  MedianCollector collector(results);
  std::printf("Timed benchmarks (median of %d repetitions each):\n", kRepetitions);
  std::fflush(stdout);
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  ComparisonTable table;
  addDrawingFigures(table);
  addListingFigures(table, results);
  // The conversion core is measured against the whole run, so it follows it.
  const double wholeRunMilliseconds = addProcessFigures(table);
  addConversionFigures(table, results, wholeRunMilliseconds);
  addArtFigures(table, results);
  addArtWorstInputFigures(table);
  addArtImportFigures(table);
  table.print(machineLine());
  return 0;
}
