// The final screen printed as text lines.
#include "screen/terminal/final_screen.h"

#include "screen/cp437.h"

namespace quarnel {
namespace {

// Renders a text screen as coloured UTF-8 lines. finalScreenText cuts blank rows off the bottom,
// then takes each remaining row up to the width usedColumns finds; both cuts rest on isBlankCell.
// A blank row above a used one stays as an empty line. The mask leaves out the blink bit, so a
// blinking blank on black is still blank.
constexpr std::uint8_t kBackgroundBits = 0x70;

// The number of cells of row `row` up to its last one that is not blank.
int usedColumns(const TextScreen& screen, int row) {
  for (int column = kScreenColumns; column > 0; --column) {
    const int cell = TextScreen::cellAt(column - 1, row);
    if (!isBlankCell(screen.glyph(cell), screen.attribute(cell))) return column;
  }
  return 0;
}

}  // namespace

bool isBlankCell(std::uint8_t glyph, std::uint8_t attribute) {
  const bool blankGlyph = glyph == 0 || glyph == 32 || glyph == 255;
  return blankGlyph && (attribute & kBackgroundBits) == 0;
}

std::string finalScreenText(const TextScreen& screen, ColourMode mode) {
  int rows = kScreenRows;
  while (rows > 0 && usedColumns(screen, rows - 1) == 0) --rows;
  std::string text;
  for (int row = 0; row < rows; ++row) {
    const int columns = usedColumns(screen, row);
    // No attribute byte equals -1, so each row's first cell sets its colours again after the reset
    // that ended the row before.
    int attribute = -1;
    for (int column = 0; column < columns; ++column) {
      const int cell = TextScreen::cellAt(column, row);
      if (screen.attribute(cell) != attribute) {
        attribute = screen.attribute(cell);
        text += "\x1b[" + sgrParameters(static_cast<std::uint8_t>(attribute), mode) + "m";
      }
      text += cp437::glyphUtf8(screen.glyph(cell));
    }
    text += "\x1b[0m\r\n";
  }
  return text;
}

}  // namespace quarnel
