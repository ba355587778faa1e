// Run-length coding of the tile grid into the tile data of the board file.
#pragma once

#include "core/byte_string.h"
#include "board/tile.h"

namespace quarnel {

// A run is three bytes: how many equal tiles (1-255), then the tile's element
// code and colour byte.
inline constexpr int kTileRunLength = 3;
inline constexpr int kMaxRunCount = 255;

// The runs for tiles 1-1500 in order, one stream across row ends. With
// `noCompression` every tile is a run of its own.
ByteString codeTiles(const TileGrid& grid, bool noCompression);

}  // namespace quarnel
