// The run-length coder of the tile grid, and its portable form.
#include "board/tile_coding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "board/coding_ways.h"
#include "board/vector_support.h"

namespace quarnel {
namespace {

struct PortableSteps {
  static void markRunStarts(const Tile* tiles, run_coder::RunStarts& starts) {
    // A byte per tile first, in a loop that compilers run many tiles at a
    // time; then eight bytes to eight bits at once.
    std::array<std::uint8_t, run_coder::kWords * run_coder::kWordTiles> flags;
    std::fill(flags.begin() + kTileCount, flags.end(), 0);
    flags[0] = 1;
    for (int i = 1; i < kTileCount; ++i) flags[static_cast<std::size_t>(i)] = tiles[i] == tiles[i - 1] ? 0 : 1;
    for (int word = 0; word < run_coder::kWords; ++word) {
      std::uint64_t bits = 0;
      for (int group = 0; group < run_coder::kWordTiles; group += 8)
        bits |= std::uint64_t{eightBits(&flags[static_cast<std::size_t>(word * run_coder::kWordTiles + group)])}
                << group;
      starts[static_cast<std::size_t>(word)] = bits;
    }
  }

  // Eight bytes of 0 or 1 as the bits of one byte, the first byte lowest.
  static unsigned eightBits(const std::uint8_t* flags) {
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t bytes = 0;
      std::memcpy(&bytes, flags, sizeof bytes);
      // Each byte's bit lands in the top byte, in order, with no carries.
      return static_cast<unsigned>((bytes * 0x0102040810204080) >> 56);
    } else {
      unsigned bits = 0;
      for (int i = 0; i < 8; ++i) bits |= unsigned{flags[i]} << i;
      return bits;
    }
  }

  static char* appendRunsOfOne(char* to, const Tile* tiles) {
    for (int i = 0; i < run_coder::kGroup; ++i) to = run_coder::appendRun(to, 1, tiles[i]);
    return to;
  }
};

}  // namespace

char* codeRunsPortable(const TileGrid& grid, bool noCompression, run_coder::RunBuffer& runs) {
  return run_coder::codeRuns<PortableSteps>(grid.data(), noCompression, runs);
}

ByteString codeTiles(const TileGrid& grid, bool noCompression) {
  // The runs go to a buffer on the stack first; only those written are
  // copied out.
  run_coder::RunBuffer runs;
  char* const end = vectorInstructionsAvailable() ? codeRunsByVectors(grid, noCompression, runs)
                                                  : codeRunsPortable(grid, noCompression, runs);
  return ByteString(runs.data(), end);
}

}  // namespace quarnel
