// Each cell of the art moves right by the frame columns left of it and
// down by the frame rows above it.
#include "art/picture/framed_art.h"

#include <algorithm>

namespace quarnel {
namespace {

// Where the content's row or column `at` lands, with a frame line before
// `first` and one after `first + length - 1`.
int shifted(int at, int first, int length) { return at + (at >= first ? 1 : 0) + (at >= first + length ? 1 : 0); }

}  // namespace

ArtImage framedArt(const ArtImage& image, WindowPlace place, const WindowCells& window) {
  const int contentWidth = std::max(image.width, place.column + kScreenColumns);
  const int contentHeight = std::max(image.height, place.row + kScreenRows);
  ArtImage framed;
  framed.width = contentWidth + 2;
  framed.height = contentHeight + 2;
  framed.iceColours = image.iceColours;
  framed.cells.assign(static_cast<std::size_t>(framed.width) * static_cast<std::size_t>(framed.height), ArtCell{});
  const auto cell = [&](int row, int column) -> ArtCell& {
    return framed.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(framed.width) +
                        static_cast<std::size_t>(column)];
  };

  for (int row = 0; row < image.height; ++row) {
    const int to = shifted(row, place.row, kScreenRows);
    for (int column = 0; column < image.width; ++column)
      cell(to, shifted(column, place.column, kScreenColumns)) = image.at(row, column);
  }
  // Inside the frame: the window as cut, glyph 0 made blank and all.
  const int top = place.row + 1;
  const int left = place.column + 1;
  for (int row = 0; row < kScreenRows; ++row)
    for (int column = 0; column < kScreenColumns; ++column) {
      const std::size_t at = screenByteOffset(row, column);
      cell(top + row, left + column) = {window[at], window[at + 1]};
    }

  const int bottom = top + kScreenRows;
  const int right = left + kScreenColumns;
  for (int column = left; column < right; ++column) {
    cell(top - 1, column) = kFrameAcross;
    cell(bottom, column) = kFrameAcross;
  }
  for (int row = top; row < bottom; ++row) {
    cell(row, left - 1) = kFrameDown;
    cell(row, right) = kFrameDown;
  }
  cell(top - 1, left - 1) = kFrameTopLeft;
  cell(top - 1, right) = kFrameTopRight;
  cell(bottom, left - 1) = kFrameBottomLeft;
  cell(bottom, right) = kFrameBottomRight;
  return framed;
}

}  // namespace quarnel
