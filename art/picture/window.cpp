// Cutting the 80 x 25 window out of a picture.
#include "art/picture/window.h"
#include "core/counted.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quarnel {
namespace {

// "rows 26-59 of 59" and the like, 1-based as a user counts them.
std::string spanOf(int first, int last) {
  // Both ends are 0-based and inclusive, so 25 and 58 give "26-59", while a single row 25 gives
  // just "26".
  return first == last ? std::to_string(first + 1) : std::to_string(first + 1) + "-" + std::to_string(last + 1);
}

// What of [0, size) lies outside [start, start + shown), as a phrase; empty
// when nothing does.
std::string leftOut(int size, int start, int shown, const char* unit) {
  std::string parts;
  auto add = [&](int first, int end) {
    if (first >= end) return;
    if (!parts.empty()) parts += " and ";
    parts += spanOf(first, end - 1);
  };
  // With 59 rows and a window of 25 from row 10, the ranges [0, 10) and [35, 59) give "rows 1-10
  // and 36-59 of 59". Clamping keeps a window that starts before the art or past its end from
  // naming rows the art does not have.
  add(0, std::clamp(start, 0, size));
  add(std::clamp(start + shown, 0, size), size);
  if (parts.empty()) return parts;
  return std::string(unit) + " " + parts + " of " + std::to_string(size) + std::string(kOutsideWindowEnding);
}

}  // namespace

WindowCells cutWindow(const ArtImage& image, const WindowOptions& options, std::vector<std::string>& warnings) {
  const WindowPlace place = options.place;
  WindowCells cells{};
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      // The place is not checked against the art's size here; image.at() has to answer for
      // positions outside it.
      const ArtCell cell = image.at(place.row + row, place.column + column);
      const std::size_t at = screenByteOffset(row, column);
      cells[at] = cell.glyph;
      cells[at + 1] = cell.attribute;
    }
  }
  int nulCells = 0;
  int blinkingCells = 0;
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    nulCells += cells[at] == 0 ? 1 : 0;
    // The shift leaves only bit 7 of the attribute, so each cell adds 0 or 1.
    blinkingCells += cells[at + 1] >> 7;
  }
  if (options.nulAsBlank) {
    for (std::size_t at = 0; at < cells.size(); at += 2)
      if (cells[at] == 0) cells[at] = ' ';
    nulCells = 0;
  }
  // Without iCE colours bit 7 already means blinking, so the screen image changes nothing and no
  // warning is due.
  if (!image.iceColours) blinkingCells = 0;

  // Each line is a copy because an initializer list's elements are const and could not be moved
  // from.
  for (std::string line : {leftOut(image.height, place.row, kScreenRows, "rows"),
                           leftOut(image.width, place.column, kScreenColumns, "columns")})
    if (!line.empty()) warnings.push_back(std::move(line));
  if (blinkingCells > 0)
    warnings.push_back(counted(blinkingCells, "cell has", "cells have") +
                       " a bright background in iCE colours, which blinks in the image");
  if (nulCells > 0)
    warnings.push_back(counted(nulCells, "cell holds", "cells hold") +
                       " glyph 0, a text element on a board (--nul-as-blank makes them blanks)");
  return cells;
}

}  // namespace quarnel
