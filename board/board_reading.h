// Reading a board file back: its layout checked block by block, its runs
// decoded into the 1,500 tiles, and the setting it was coded with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/board_file.h"
#include "board/board_scan.h"
#include "board/tile_coding.h"
#include "core/byte_string.h"

namespace quarnel {

// A file that is not a board: the message names the offset where its
// layout goes wrong.
class BoardFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes of a board file besides its tile data, and the sizes a board
// file can have: six runs at the least (1500 = 5 x 255 + 225), one run a
// tile at the most.
inline constexpr std::size_t kBoardFixedBytes = 2 + kNameBlockLength + kInfoBlockLength + kTrailerBlockLength;
inline constexpr std::size_t kSmallestBoardFile = kBoardFixedBytes + 6 * kTileRunLength;
inline constexpr std::size_t kLargestBoardFile = kBoardFixedBytes + kTileCount * kTileRunLength;

struct BoardReading {
  ByteString name;  // the name's bytes, code page 437
  TileGrid tiles;
  SmileyCell smiley;
  int runs = 0;
  // False when every tile is a run of its own, as -nocompress writes it
  // (a board with no two equal neighbours reads so either way).
  bool compressed = true;
  // Where the file differs from what quarnel writes and is still a board:
  // bytes of the fixed blocks, runs cut otherwise. One line each.
  std::vector<std::string> warnings;
};

// Raises BoardFileError for a file whose layout is not a board's: a size
// word other than the bytes after it, a name longer than 33 bytes, a run
// of no tiles, runs that do not add up to exactly 1,500, a smiley cell
// outside the board.
BoardReading readBoardFile(std::span<const std::uint8_t> file);

}  // namespace quarnel
