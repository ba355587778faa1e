// Listing benchmarks: listMatchingFiles into a console that draws nothing,
// and the readdir loop that no listing can beat.
#include "bench/listing_bench.h"

#include <benchmark/benchmark.h>
#include <dirent.h>

#include "bench/bench_devices.h"
#include "bench/bench_directory.h"
#include "screen/console.h"
#include "files/image_listing.h"

namespace quarnel::bench {
namespace {

// The number is also spelled out in the two benchmark names below and in the table's texts, so
// they have to change with it.
constexpr int kListedNames = 100000;
constexpr const char* kListingName = "listing/100000_names";
constexpr const char* kReaddirName = "floor/readdir_100000_names";
constexpr double kListingLimit = 3;
// Has to stay above one: the library computes a median only over repeated runs, and
// MedianCollector keeps nothing else.
constexpr int kListingRepetitions = 5;

void timeListing(benchmark::State& state) {
  // Fetched before the loop, so creating the files is not timed. Both benchmarks ask for the same
  // count and therefore read the same directory.
  const BenchDirectory& directory = imageNameDirectory(kListedNames);
  const ByteString pattern = directory.path() + "/*.BSV";
  NoDisplay display;
  // With no keys a poll times out and a blocking wait ends at once, so the listing is never held
  // up for typing.
  PausingTypist keys(nullptr, "");
  for (auto _ : state) {
    // A new screen and console for each pass, so that no listing starts on what the last one left
    // behind.
    TextScreen screen;
    Console console(screen, display, keys);
    listMatchingFiles(console, pattern);
    benchmark::DoNotOptimize(screen);
  }
}

void timeReaddir(benchmark::State& state) {
  const BenchDirectory& directory = imageNameDirectory(kListedNames);
  for (auto _ : state) {
    DIR* dir = ::opendir(directory.path().c_str());
    std::size_t entries = 0;
    while (const dirent* entry = ::readdir(dir)) {
      benchmark::DoNotOptimize(entry->d_name[0]);
      ++entries;
    }
    ::closedir(dir);
    benchmark::DoNotOptimize(entries);
  }
}

}  // namespace

void registerListingBenchmarks() {
  benchmark::RegisterBenchmark(kReaddirName, timeReaddir)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(kListingRepetitions)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark(kListingName, timeListing)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(kListingRepetitions)
      ->ReportAggregatesOnly(true);
}

void addListingFigures(ComparisonTable& table, const TimedResults& results) {
  table.section("Listing: \"*.BSV\" in a directory of 100,000 matching names");
  // Nanoseconds become milliseconds on both sides, which leaves the ratio alone: 60 ms against 25
  // ms is 2.4 and passes, 80 ms is 3.2 and does not.
  table.add({"time to list 100,000 names", results.nanoseconds(kListingName) / 1e6, "ms", "bare readdir loop",
             results.nanoseconds(kReaddirName) / 1e6, TargetKind::RatioAtMost, kListingLimit});
}

}  // namespace quarnel::bench
