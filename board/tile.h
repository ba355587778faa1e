// A board tile (element code and colour byte) and the grid of 1,500 tiles,
// 60 to a row, numbered from 1 row by row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quarnel {

struct Tile {
  std::uint8_t element = 0;
  std::uint8_t colour = 0;
  friend bool operator==(const Tile&, const Tile&) = default;
};

inline constexpr int kBoardColumns = 60;
inline constexpr int kBoardRows = 25;
inline constexpr int kTileCount = kBoardColumns * kBoardRows;

// Column 0-59 and row 0-24 give the tile number 1-1500.
constexpr int tileNumber(int column, int row) { return row * kBoardColumns + column + 1; }

class TileGrid {
 public:
  // Tiles are addressed by their number, 1 to 1500.
  Tile& tile(int number) { return tiles_[static_cast<std::size_t>(number - 1)]; }
  const Tile& tile(int number) const { return tiles_[static_cast<std::size_t>(number - 1)]; }

  // All tiles in number order.
  auto begin() const { return tiles_.begin(); }
  auto end() const { return tiles_.end(); }

  friend bool operator==(const TileGrid&, const TileGrid&) = default;

 private:
  std::array<Tile, kTileCount> tiles_{};
};

}  // namespace quarnel
