// The run-length coder of the tile grid.
#include "board/tile_coding.h"

#include <cstddef>
#include <optional>

namespace quarnel {
namespace {

void appendRun(ByteString& data, int count, Tile tile) {
  data.push_back(byteChar(static_cast<std::uint8_t>(count)));
  data.push_back(byteChar(tile.element));
  data.push_back(byteChar(tile.colour));
}

}  // namespace

ByteString codeTiles(const TileGrid& tiles, bool noCompression) {
  ByteString data;
  // The worst case, one run per tile, so the string grows only once.
  data.reserve(static_cast<std::size_t>(kTileCount * kTileRunLength));

  std::optional<Tile> previous;
  int count = 0;
  for (const Tile& current : tiles) {
    const bool newRun = !previous || current != *previous || count == kMaxRunCount || noCompression;
    if (newRun) {
      if (count != 0) appendRun(data, count, *previous);
      count = 1;
    } else {
      ++count;
    }
    previous = current;
  }
  if (count != 0) appendRun(data, count, *previous);
  return data;
}

}  // namespace quarnel
