// The last frame as lines of text, for the shell's screen: what stays in
// the scrollback once the alternate screen is left after a report.
#pragma once

#include <string>

#include "screen/terminal/colour_palette.h"
#include "screen/text_screen.h"

namespace quarnel {

// A cell that shows nothing: a blank glyph (0, 32 or 255) on black.
bool isBlankCell(std::uint8_t glyph, std::uint8_t attribute);

// Rows 1 to the last row that is not blank, each up to its last cell that
// is not blank, every cell as its glyph in its colours; each row ends with
// the colours reset and CR LF, so nothing of the picture's colours runs on
// past it. Empty when the whole screen is blank.
std::string finalScreenText(const TextScreen& screen, ColourMode mode);

}  // namespace quarnel
