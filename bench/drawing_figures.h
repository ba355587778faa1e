// What the terminal display sends: bytes for the first full draw of a screen
// against the fewest bytes that can show it, bytes for one typed character,
// and bytes for a long listing, which must not grow with its length.
#pragma once

#include <cstddef>

#include "bench/comparison_table.h"
#include "screen/terminal/colour_palette.h"
#include "screen/text_screen.h"

namespace quarnel::bench {

// One UTF-8 glyph per cell, row by row, plus one colour change wherever a
// cell's colours differ from the cell before it; a change names only the
// colours that changed (foreground, background, blinking), in the colour
// forms the mode uses. The first cell names all of its colours.
std::size_t drawingFloor(const TextScreen& screen, ColourMode mode);

void addDrawingFigures(ComparisonTable& table);

}  // namespace quarnel::bench
