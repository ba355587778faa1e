// The run-length coder of the tile grid.
#include "board/tile_coding.h"

#include <array>
#include <cstdint>

namespace quarnel {

ByteString codeTiles(const TileGrid& grid, bool noCompression) {
  const int longest = noCompression ? 1 : kMaxRunCount;
  // Room for the worst case, one run per tile; only the runs written are
  // copied out, so the data is allocated once at its size.
  std::array<char, kTileCount * kTileRunLength> runs;
  char* end = runs.data();
  for (int first = 1; first <= kTileCount;) {
    const Tile tile = grid.tile(first);
    int count = 1;
    while (count < longest && first + count <= kTileCount && grid.tile(first + count) == tile) ++count;
    *end++ = byteChar(static_cast<std::uint8_t>(count));
    *end++ = byteChar(tile.element);
    *end++ = byteChar(tile.colour);
    first += count;
  }
  return ByteString(runs.data(), end);
}

}  // namespace quarnel
