// ANSI reader benchmark: about 8 MB of generated art in the editors' habits
// (a colour change every few glyphs, CSI C over runs of blanks, shading
// glyphs, CR LF after part rows, full rows without a line end).
#include "bench/art_bench.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <span>
#include <string>

#include "art/formats/format_table.h"

namespace quarnel::bench {
namespace {

constexpr const char* kReaderName = "art/ansi_reader";
constexpr const char* kScanName = "art/byte_scan";
constexpr std::size_t kFileBytes = std::size_t{8} << 20;

std::string generatedArt() {
  std::string art;
  unsigned seed = 12345;
  auto next = [&](unsigned range) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) % range;
  };
  const char shades[] = {'\xB0', '\xB1', '\xB2', '\xDB', '\xDC', '\xDF', ' ', '-'};
  while (art.size() < kFileBytes) {
    int column = 0;
    const bool fullRow = next(4) == 0;
    const int length = fullRow ? 80 : 20 + static_cast<int>(next(50));
    while (column < length) {
      switch (next(6)) {
        case 0:
          art += "\x1B[" + std::to_string(30 + next(8)) + ";" + std::to_string(40 + next(8)) + "m";
          break;
        case 1:
          art += next(2) == 0 ? "\x1B[1m" : "\x1B[0m";
          break;
        case 2: {
          const int skip = std::min(1 + static_cast<int>(next(6)), length - column);
          art += "\x1B[" + std::to_string(skip) + "C";
          column += skip;
          break;
        }
        default: {
          const int run = std::min(1 + static_cast<int>(next(8)), length - column);
          for (int i = 0; i < run; ++i) art += shades[next(sizeof shades)];
          column += run;
          break;
        }
      }
    }
    if (!fullRow) art += "\r\n";
  }
  return art;
}

const std::string& artFile() {
  static const std::string art = generatedArt();
  return art;
}

std::span<const std::uint8_t> artBytes() {
  const std::string& art = artFile();
  return {reinterpret_cast<const std::uint8_t*>(art.data()), art.size()};
}

void timeReader(benchmark::State& state) {
  for (auto _ : state) {
    ArtFile image = readArt(artBytes(), ArtFormat::ansi, {});
    benchmark::DoNotOptimize(image);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(artFile().size()));
}

// The least any reader does: look at every byte once (here for the
// end-of-file byte and the escapes, as the reader must).
void timeScan(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t count = 0;
    for (const std::uint8_t byte : artBytes()) count += byte < 0x20 ? 1 : 0;
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(artFile().size()));
}

double megabytesPerSecond(double nanoseconds) {
  return nanoseconds > 0 ? static_cast<double>(artFile().size()) / 1e6 / (nanoseconds / 1e9) : 0;
}

}  // namespace

void registerArtBenchmarks() {
  benchmark::RegisterBenchmark(kReaderName, timeReader)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark(kScanName, timeScan)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
}

void addArtFigures(ComparisonTable& table, const TimedResults& results) {
  table.section("Art: the ANSI reader on " + std::to_string(artFile().size() / 1000000) +
                " MB of generated art (SGR colours, CSI C, CR LF)");
  // What a user feels is the import of a folder of art; this shows the
  // reader's part of it beside the least any reader does.
  table.add({"ANSI reader throughput", megabytesPerSecond(results.nanoseconds(kReaderName)), "MB/s",
             "a scan of every byte", megabytesPerSecond(results.nanoseconds(kScanName)), TargetKind::Shown, 0});
}

}  // namespace quarnel::bench
