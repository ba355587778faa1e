// Each input is read a few times and the median taken; the reference is the
// least any reader does, a look at every byte once.
#include "bench/art_worst_inputs.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "art/formats/format_table.h"
#include "core/byte_string.h"

namespace quarnel::bench {
namespace {

// Builds a list of files in memory, each shaped to make one reader do much work per byte, then
// times readArt on every one and adds a table row beside the scan's time. The text inputs repeat a
// short cycle that brings the cursor back to where it began, so the cost does not fade as the file
// goes on. The grid formats get a header followed by plain cells or by runs that expand to far
// more cells than they have bytes.
constexpr int kRuns = 5;
constexpr int kWidth = 4096;
constexpr double kMillisecondsLimit = 1000;

struct WorstInput {
  std::string name;
  ArtFormat format;
  std::string bytes;
};

// `head`, then `cycle` as often as it fits in the largest art file.
std::string repeated(const std::string& head, const std::string& cycle) {
  std::string bytes = head;
  // The division rounds down, so the file ends on a whole cycle and stays within the limit: 100
  // bytes with a head of 5 and a cycle of 10 hold 9 cycles, 95 bytes.
  const std::size_t cycles = (kMaxArtFileBytes - head.size()) / cycle.size();
  bytes.reserve(head.size() + cycles * cycle.size());
  for (std::size_t i = 0; i < cycles; ++i) bytes += cycle;
  return bytes;
}

std::string xbinHeader(int width, int height, std::uint8_t flags) {
  std::string bytes = "XBIN\x1A";
  appendWord(bytes, static_cast<std::uint16_t>(width));
  appendWord(bytes, static_cast<std::uint16_t>(height));
  bytes += '\x10';
  bytes += static_cast<char>(flags);
  return bytes;
}

// An IDF file of `width` columns; the font and the palette follow the cells.
std::string idfFile(const std::string& cells) {
  // Two literals, because in one the hex escape would take in the digit 1 as well.
  std::string bytes = "\x04" "1.4";
  // The width is stored as the last column counted from 0: 4095 for 4096 columns.
  for (const int word : {0, 0, kWidth - 1, 0}) appendWord(bytes, static_cast<std::uint16_t>(word));
  bytes += cells;
  bytes.append(256 * 16 + 48, '\0');
  return bytes;
}

// Both numbers are written high byte first: 4095 becomes 00 00 0F FF.
std::string tundraGoTo(std::uint32_t row, std::uint32_t column) {
  std::string bytes = "\x01";
  for (const std::uint32_t value : {row, column})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  return bytes;
}

std::vector<WorstInput> worstInputs() {
  // Cursor moves by `count`: a glyph in the last column sends the cursor to
  // the next row, and CSI A takes it back up.
  const auto move = [](int count, char direction) { return "\x1B[" + std::to_string(count) + direction; };
  const std::string far = move(kWidth - 1, 'C');  // from the first column to the last
  const std::string up = "\x1B[A";
  std::vector<WorstInput> inputs;
  auto ansi = [&](std::string name, const std::string& head, const std::string& cycle) {
    inputs.push_back({"ANSI: " + std::move(name), ArtFormat::ansi, repeated(head, cycle)});
  };
  ansi("erase to the end (CSI K)", "\x1B[44m", "\x1B[K");
  ansi("erase to the cursor (CSI 1K)", "\x1B[44m" + move(kWidth - 2, 'C'), "\x1B[1K");
  ansi("erase the row (CSI 2K)", "\x1B[44m", "\x1B[2K");
  // The glyph at column 4095 wraps to column 0 of the next row and CSI A returns to the erased
  // row, so each cycle erases that full row again.
  ansi("erase, glyph in the last column", "\x1B[44m", "\x1B[2K" + far + "X" + up);
  ansi("glyph, erase, glyph at both ends", "", "\x1B[2KX" + move(kWidth - 2, 'C') + "X" + up);
  // From column 4094 the cursor goes back to 0, the glyph takes it to 1, and 4093 steps right
  // restore 4094 for the next erase.
  ansi("erase to the cursor, glyph at the start", "\x1B[44m" + move(kWidth - 2, 'C'),
       "\x1B[1K" + move(kWidth - 2, 'D') + "X" + move(kWidth - 3, 'C'));
  ansi("two colours erased in turn", move(kWidth - 2, 'C'), "\x1B[41m\x1B[1K\x1B[42m\x1B[K");
  // The glyph leaves the cursor in column 1; the closing CSI D puts it back in column 0.
  ansi("cursor moves far down and up", "", move(kWidth - 1, 'B') + "X" + move(kWidth - 1, 'A') + "\x1B[D");
  ansi("clear (CSI 2J) after the last row", "", move(kWidth - 1, 'B') + "X\x1B[2J");
  ansi("clear after a glyph at the row's end", "", far + "X\x1B[2J");
  inputs.push_back({"PCBoard: clear (@CLS@) after a glyph", ArtFormat::pcboard, repeated("", "@X1FX@CLS@")});

  // 11 is the header's length and each cell takes two bytes. The height rounds down, so the fill
  // below covers every cell, with some bytes left over.
  std::string xbin = xbinHeader(kWidth, static_cast<int>((kMaxArtFileBytes - 11) / (2 * kWidth)), 0);
  xbin.resize(kMaxArtFileBytes - 1, '\xB1');
  inputs.push_back({"XBin: the largest plain grid", ArtFormat::xbin, xbin});
  std::string runs = xbinHeader(kWidth, kWidth, 0x04);
  // In the count byte FF the top two bits mean that glyph and attribute both repeat, and the low
  // six hold 63, the length less one: three bytes make 64 cells.
  for (std::int64_t cell = 0; cell < kMaxArtCells; cell += 64) runs += "\xFF\xDB\x1F";
  inputs.push_back({"XBin: the largest grid in runs", ArtFormat::xbin, runs});

  std::string plainCells;
  // Rounded to an even size to keep cells whole; the 20000 bytes held back leave room for the
  // header, font and palette.
  plainCells.resize((kMaxArtFileBytes - 20000) / 2 * 2, '\xB2');
  inputs.push_back({"IDF: 16 MiB of plain cells", ArtFormat::idf, idfFile(plainCells)});
  std::string idfRuns;
  // The length 6 is given because the literal holds a zero byte, where a plain conversion would
  // stop. The loop ends before a run of 65535 cells would pass the cell limit.
  for (std::int64_t cell = 0; cell + 0xFFFF <= kMaxArtCells; cell += 0xFFFF) idfRuns += std::string("\x01\x00\xFF\xFF\xDB\x1F", 6);
  inputs.push_back({"IDF: the largest grid in runs", ArtFormat::idf, idfFile(idfRuns)});

  inputs.push_back({"TundraDraw: moves between far corners", ArtFormat::tundra,
                    repeated("\x18TUNDRA24", tundraGoTo(kWidth - 1, kWidth - 1) + "X" + tundraGoTo(0, 0) + "X")});
  inputs.push_back({"TundraDraw: a 24-bit colour for every glyph", ArtFormat::tundra,
                    repeated("\x18TUNDRA24", std::string("\x06X\x00\x12\x34\x56\x00\xFE\xDC\xBA", 10))});
  return inputs;
}

// With five runs the median is times[2] after sorting, so one or two slow runs do not set the
// figure.
double medianMilliseconds(const std::function<void()>& work) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

void addArtWorstInputFigures(ComparisonTable& table) {
  table.section("Art: every reader on its worst inputs (16 MiB or the largest picture; text at a width of " +
                std::to_string(kWidth) + ")");
  ReadOptions options;
  options.width = kWidth;
  for (const WorstInput& input : worstInputs()) {
    // The span only borrows the bytes; the list lives until the loop ends, so they outlast both
    // timings.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(input.bytes.data()),
                                              input.bytes.size());
    std::string name = input.name + " (" + std::to_string(input.bytes.size() >> 10) + " KiB)";
    double read = 0;
    try {
      read = medianMilliseconds([&] {
        const ArtFile image = readArt(bytes, input.format, options);
        benchmark::DoNotOptimize(image.cells.data());
      });
    } catch (const ArtError&) {
      // A refused input measures nothing: it shows as short of the target.
      name += ", refused";
      // A thousand times the limit, so the row cannot pass as fast.
      read = kMillisecondsLimit * 1000;
    }
    // The volatile store keeps the compiler from dropping a scan whose count is otherwise unused.
    volatile std::size_t sink = 0;
    const double scan = medianMilliseconds([&] {
      std::size_t count = 0;
      for (const std::uint8_t byte : bytes) count += byte < 0x20 ? 1 : 0;
      sink = count;
    });
    table.add({name, read, "ms",
               "a scan of every byte", scan, TargetKind::Below, kMillisecondsLimit});
  }
}

}  // namespace quarnel::bench
