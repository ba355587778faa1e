// Conversion benchmarks: one screen through buildBoardFile, and the floor.
#include "bench/conversion_bench.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "bench/allocation_count.h"
#include "bench/bench_screens.h"
#include "board/board_file.h"

namespace quarnel::bench {
namespace {

constexpr const char* kFloorName = "floor/copy_and_one_pass";
constexpr int kBoardTiles = 1500;
constexpr double kConversionLimit = 3;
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

// Copies the screen's 4,000 bytes and reads every byte once: no conversion
// of the screen can take less.
void timeFloor(benchmark::State& state, const TextScreen& screen) {
  std::array<std::uint8_t, kScreenBytes> copy{};
  for (auto _ : state) {
    std::memcpy(copy.data(), screen.bytes().data(), copy.size());
    benchmark::ClobberMemory();
    unsigned sum = 0;
    for (std::uint8_t byte : copy) sum += byte;
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

void registerConversionBenchmarks() {
  static const std::vector<NamedScreen> screens = benchScreens();
  benchmark::RegisterBenchmark(kFloorName, [](benchmark::State& state) { timeFloor(state, screens[2].screen); })
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true);
  for (const NamedScreen& named : screens) {
    const TextScreen* screen = &named.screen;
    benchmark::RegisterBenchmark(conversionName(named.name).c_str(),
                                 [screen](benchmark::State& state) { timeConversion(state, *screen); })
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
  }
}

void addConversionFigures(ComparisonTable& table, const TimedResults& results) {
  table.section("Conversion core: scan + tile coding + board file blocks of one screen");
  const double floor = results.nanoseconds(kFloorName);
  for (const NamedScreen& named : benchScreens()) {
    table.add({"time, " + named.name + " screen", results.nanoseconds(conversionName(named.name)), "ns",
               "copy of 4,000 bytes + one pass", floor, TargetKind::RatioAtMost, kConversionLimit});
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
