// The run-length coder of the tile grid.
#include "board/tile_coding.h"

#include <cstddef>
#include <cstdint>

namespace quarnel {

ByteString codeTiles(const TileGrid& grid, bool noCompression) {
  const int longest = noCompression ? 1 : kMaxRunCount;
  ByteString data;
  // Room for the worst case, one run per tile, so the data is allocated once.
  data.reserve(static_cast<std::size_t>(kTileCount * kTileRunLength));
  for (int first = 1; first <= kTileCount;) {
    const Tile tile = grid.tile(first);
    int count = 1;
    while (count < longest && first + count <= kTileCount && grid.tile(first + count) == tile) ++count;
    data += byteChar(static_cast<std::uint8_t>(count));
    data += byteChar(tile.element);
    data += byteChar(tile.colour);
    first += count;
  }
  return data;
}

}  // namespace quarnel
