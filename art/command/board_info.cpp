// The board's own facts as the info report shows them.
#include "art/command/board_info.h"

#include <array>

#include "screen/cp437.h"
#include "core/counted.h"

namespace quarnel {

std::string boardInfoLines(const BoardReading& board) {
  std::string out;
  // The size counts the stored code page bytes, not the UTF-8 shown, where one character may take
  // several.
  out += "  board name: \"" + cp437::bytesToUtf8Name(board.name) + "\" (" + std::to_string(board.name.size()) +
         " bytes)\n";
  out += "  smiley cell: row " + std::to_string(board.smiley.row + 1) + ", column " +
         std::to_string(board.smiley.column + 1) + "\n";
  out += "  runs: " + std::to_string(board.runs) +
         (board.compressed ? " (compressed)\n" : " (not compressed: every tile a run of its own, as -nocompress writes)\n");
  // The element code is the index, so it must stay within 0 to 255. Walking the table afterwards
  // lists the elements in ascending order, leaving out those without a tile.
  std::array<int, 256> counts{};
  for (const Tile& tile : board.tiles) ++counts[tile.element];
  out += "  elements:\n";
  for (std::size_t element = 0; element < counts.size(); ++element) {
    if (counts[element] == 0) continue;
    out += "    " + std::to_string(element) + ": " + counted(counts[element], "tile\n", "tiles\n");
  }
  return out;
}

}  // namespace quarnel
