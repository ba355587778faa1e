// The run-length coder of the tile grid.
#include "board/tile_coding.h"

#include <cstddef>

namespace quarnel {
namespace {

char* appendRun(char* to, int count, Tile tile) {
  to[0] = byteChar(static_cast<std::uint8_t>(count));
  to[1] = byteChar(tile.element);
  to[2] = byteChar(tile.colour);
  return to + kTileRunLength;
}

}  // namespace

ByteString codeTiles(const TileGrid& tiles, bool noCompression) {
  // Room for the worst case, one run per tile, cut to the runs written at
  // the end; the runs go straight into it.
  ByteString data(static_cast<std::size_t>(kTileCount * kTileRunLength), '\0');
  char* const start = data.data();
  char* end = start;

  // Tile 1 always starts a run.
  auto current = tiles.begin();
  Tile previous = *current;
  int count = 1;
  for (++current; current != tiles.end(); ++current) {
    if (*current == previous && count < kMaxRunCount && !noCompression) {
      ++count;
      continue;
    }
    end = appendRun(end, count, previous);
    previous = *current;
    count = 1;
  }
  end = appendRun(end, count, previous);
  data.resize(static_cast<std::size_t>(end - start));
  return data;
}

}  // namespace quarnel
