// What a board made from a picture will lose, found before it is made: the
// cells of each kind of loss, and the picture with those cells marked.
#pragma once

#include <string>
#include <vector>

#include "art/picture/window.h"

namespace quarnel {

// One kind of loss and the cells it strikes, in scan order, by their place
// in the window.
struct CheckLoss {
  std::string kind;
  std::vector<WindowPlace> cells;
};

// Every kind of loss the window (cut at `place` of the art) meets, in a
// fixed order; empty when the board keeps everything drawn in the left 60
// columns.
std::vector<CheckLoss> checkWindow(const WindowCells& cells, WindowPlace place);

// One line for each loss, "FILE: kind: N cells (row R column C, ...)",
// counted from 1 in the art's rows and columns (the window starts at
// `place`); or one line saying nothing is lost.
std::string checkReport(const std::string& file, const std::vector<CheckLoss>& losses, WindowPlace place);

// Marks each cell of a loss: its glyph in yellow on magenta, so that it shows
// at a glance whatever it was drawn in.
WindowCells markedWindow(const WindowCells& cells, const std::vector<CheckLoss>& losses);

inline constexpr std::uint8_t kMarkAttribute = 0x5E;

}  // namespace quarnel
