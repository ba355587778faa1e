// The kinds of loss, each told from the cell by the glyph table's own
// classification, so that the check says what the scan will do.
#include "art/command/check.h"

#include <cstddef>

#include "board/board_scan.h"
#include "board/element_glyphs.h"
#include "board/glyph_table.h"
#include "core/counted.h"

namespace quarnel {
namespace {

// With seven cells, a report line gives the count 7, names the first five and ends in ", ...".
constexpr std::size_t kCellsNamed = 5;

// The whole tile is compared, element and glyph, so a glyph that the table turns into some other
// element is not text.
bool isTextElement(std::uint8_t glyph, std::uint8_t attribute) {
  return cellTile(glyph, attribute) == Tile{textElement(attribute), glyph};
}

// Adds the window's place in the image and counts from 1: cell row 0 in a window placed at row 25
// is "row 26".
std::string cellName(WindowPlace cell, WindowPlace place) {
  return "row " + std::to_string(place.row + cell.row + 1) + " column " + std::to_string(place.column + cell.column + 1);
}

}  // namespace

// Each cell joins at most one of the five lists, while smileys are gathered separately and still
// go through the other tests. Cells are visited row by row, which fixes the order of every list.
std::vector<CheckLoss> checkWindow(const WindowCells& cells, WindowPlace place) {
  CheckLoss empty{"glyphs that become empty tiles (nothing shows in the game)", {}};
  CheckLoss foreground{"text elements whose foreground colour is dropped", {}};
  CheckLoss blanks{"blanks on a coloured background that become text elements", {}};
  CheckLoss nul{"glyph 0 cells (text elements of glyph 0; --nul-as-blank makes them blanks)", {}};
  CheckLoss right{"content in columns 61-80, which the board never reads", {}};
  std::vector<WindowPlace> smileys;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const std::size_t offset = screenByteOffset(row, column);
      const std::uint8_t glyph = cells[offset];
      const std::uint8_t attribute = cells[offset + 1];
      const WindowPlace cell{row, column};
      if (column >= kBoardColumns) {
        // A blank counts as content only for its background colour bits: attribute 0x17 does, 0x87
        // does not.
        if (!isBlankGlyph(glyph) || (attribute & 0x70) != 0) right.cells.push_back(cell);
        continue;
      }
      if (glyph == kSmileyGlyph) smileys.push_back(cell);
      // Tested first, so that a glyph 0 cell is listed under its own kind and no other.
      if (glyph == 0) {
        nul.cells.push_back(cell);
      } else if (cellTile(glyph, attribute).element == 0 && glyph != ' ') {
        empty.cells.push_back(cell);
      } else if (isTextElement(glyph, attribute)) {
        // The board keeps no foreground; read back, text is drawn in
        // kTextForeground, so text drawn in it loses nothing.
        if (!isBlankGlyph(glyph)) {
          if ((attribute & 0x0F) != kTextForeground) foreground.cells.push_back(cell);
        } else if ((attribute & 0xF0) != 0) {
          // Here bit 7 counts as well, unlike in the columns right of the board.
          blanks.cells.push_back(cell);
        }
      }
    }
  }
  // Kinds without cells are left out, so an empty result means that nothing is lost.
  std::vector<CheckLoss> losses;
  for (CheckLoss* loss : {&empty, &foreground, &blanks, &nul, &right})
    if (!loss->cells.empty()) losses.push_back(std::move(*loss));
  if (smileys.empty()) {
    // The top-left cell is given so that the report and the marked window have a place to show.
    losses.push_back({"no smiley (glyph 2): the top-left tile is overwritten with the player", {WindowPlace{0, 0}}});
  } else if (smileys.size() > 1) {
    // Copied before it is removed from the list: of three smileys, the last is named in the text
    // and the other two are the cells listed.
    const WindowPlace last = smileys.back();
    smileys.pop_back();
    losses.push_back({"several smileys: only the last, " + cellName(last, place) +
                          ", places the player; the others stay smileys in their colours",
                      smileys});
  }
  return losses;
}

std::string checkReport(const std::string& file, const std::vector<CheckLoss>& losses, WindowPlace place) {
  if (losses.empty()) return file + ": the board keeps everything drawn in the left 60 columns\n";
  std::string out;
  for (const CheckLoss& loss : losses) {
    out += file + ": " + loss.kind + ": " + counted(loss.cells.size(), "cell (", "cells (");
    for (std::size_t at = 0; at < loss.cells.size() && at < kCellsNamed; ++at) {
      if (at > 0) out += ", ";
      out += cellName(loss.cells[at], place);
    }
    if (loss.cells.size() > kCellsNamed) out += ", ...";
    out += ")\n";
  }
  return out;
}

// Works on a copy and changes only attribute bytes, so the glyphs stay readable. The cells are
// relative to the window, without its place added, and one listed under two kinds is simply marked
// twice.
WindowCells markedWindow(const WindowCells& cells, const std::vector<CheckLoss>& losses) {
  WindowCells marked = cells;
  for (const CheckLoss& loss : losses)
    for (const WindowPlace cell : loss.cells)
      marked[screenByteOffset(cell.row, cell.column) + 1] = kMarkAttribute;
  return marked;
}

}  // namespace quarnel
