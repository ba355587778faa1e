// Conversion benchmarks: one screen through buildBoardFile.
#include "bench/conversion_bench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/bench_screens.h"
#include "board/board_file.h"

namespace quarnel::bench {
namespace {

constexpr int kBoardTiles = 1500;
// The conversion core is not worth making faster while it stays this small
// a part of what a user waits for.
constexpr double kShareOfWholeRun = 0.01;
// A conversion may allocate its few blocks; one allocation per tile or per
// run would show as hundreds.
constexpr double kAllocationLimit = 16;

std::string conversionName(const std::string& screen) { return "conversion/" + screen; }

BoardFileBlocks convert(const TextScreen& screen) { return buildBoardFile(screen.bytes(), "Bench board", false); }

void timeConversion(benchmark::State& state, const TextScreen& screen) {
  for (auto _ : state) {
    BoardFileBlocks blocks = convert(screen);
    benchmark::DoNotOptimize(blocks);
  }
}

}  // namespace

void registerConversionBenchmarks() {
  static const std::vector<NamedScreen> screens = benchScreens();
  for (const NamedScreen& named : screens) {
    const TextScreen* screen = &named.screen;
    benchmark::RegisterBenchmark(conversionName(named.name).c_str(),
                                 [screen](benchmark::State& state) { timeConversion(state, *screen); })
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
  }
}

void addConversionFigures(ComparisonTable& table, const TimedResults& results, double wholeRunMilliseconds) {
  table.section("Conversion core: scan + tile coding + board file blocks of one screen");
  for (const NamedScreen& named : benchScreens()) {
    table.add({"time, " + named.name + " screen", results.nanoseconds(conversionName(named.name)) / 1000, "us",
               "whole scripted conversion", wholeRunMilliseconds * 1000, TargetKind::RatioAtMost,
               kShareOfWholeRun});
  }
  for (const NamedScreen& named : benchScreens()) {
    const TextScreen& screen = named.screen;
    const auto count = allocationsDuring([&] {
      BoardFileBlocks blocks = convert(screen);
      benchmark::DoNotOptimize(blocks);
    });
    table.add({"heap allocations, " + named.name + " screen", static_cast<double>(count), "allocations",
               "tiles in the grid", kBoardTiles, TargetKind::Below, kAllocationLimit});
  }
}

}  // namespace quarnel::bench
