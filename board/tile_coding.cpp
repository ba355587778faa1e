// The run-length coder of the tile grid, and its portable form.
#include "board/tile_coding.h"

#include "board/coding_ways.h"
#include "board/vector_support.h"

namespace quarnel {
namespace {

struct PortableSteps {
  static void markRunStarts(const Tile* tiles, run_coder::RunStarts& starts) {
    starts.fill(0);
    starts[0] = 1;
    for (int i = 1; i < kTileCount; ++i) {
      const std::uint64_t start = tiles[i] == tiles[i - 1] ? 0 : 1;
      starts[static_cast<std::size_t>(i / run_coder::kWordTiles)] |= start << (i % run_coder::kWordTiles);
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
