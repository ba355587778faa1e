// A picture as an art file holds it: a grid of cells of the art's own size,
// and notes on whatever the grid could not keep.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/screen_geometry.h"

namespace quarnel {

// A picture's cells are the PC screen's, however many.
using ArtCell = ScreenCell;

// The largest pictures any reader accepts: beyond these a file is damaged or
// hostile, not art. A file of kMaxArtFileBytes of plain glyphs still fits,
// at any width, its last row filled out with blanks.
inline constexpr std::size_t kMaxArtFileBytes = std::size_t{16} << 20;
inline constexpr int kMaxArtWidth = 4096;
inline constexpr std::int64_t kMaxArtCells = static_cast<std::int64_t>(kMaxArtFileBytes) + kMaxArtWidth;

struct ArtImage {
  int width = kScreenColumns;
  int height = 0;
  std::vector<ArtCell> cells;  // width x height, row after row
  bool iceColours = false;     // bit 7 is a bright background, not blink
  // One line each for what the grid differs from the file in (a custom
  // palette or font, colours taken to the nearest, sequences skipped).
  std::vector<std::string> warnings;

  // A cell outside the grid reads as a blank in light grey on black.
  ArtCell at(int row, int column) const {
    if (row < 0 || column < 0 || row >= height || column >= width) return ArtCell{};
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
  }
};

// Sets the cells from `first` up to `last` to `cell`: the first one, then
// the cells already set copied on in blocks that double, which the copy
// moves in wide words where a loop over cells moves two bytes at a time.
inline void fillCells(ArtCell* first, ArtCell* last, ArtCell cell) {
  if (first >= last) return;
  *first = cell;
  const auto count = static_cast<std::size_t>(last - first);
  for (std::size_t done = 1; done < count;) {
    const std::size_t copied = std::min(done, count - done);
    std::memcpy(first + done, first, copied * sizeof(ArtCell));
    done += copied;
  }
}

// Bad input: the message says what is wrong with the file, without its name.
class ArtError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises ArtError unless a grid of `width` x `height` cells is within the
// limits above.
void checkArtDimensions(std::int64_t width, std::int64_t height);

// Glyph and attribute pairs row after row as the cells of `image`, `width`
// wide: a part row at the end is filled with blanks, and a last byte
// without its attribute is a glyph in light grey on black. Raises ArtError
// beyond the limits.
void placeCellPairs(ArtImage& image, std::span<const std::uint8_t> pairs, int width);

// The cells as glyph and attribute pairs, row after row: what
// placeCellPairs takes.
std::string cellPairs(const ArtImage& image);

}  // namespace quarnel
