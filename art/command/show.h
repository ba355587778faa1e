// Pictures printed on the terminal in their glyphs and colours, through
// the colour code the interactive program draws with.
#pragma once

#include <string>

#include "art/command/batch.h"
#include "art/command/windowed_art.h"
#include "art/picture/art_image.h"
#include "screen/terminal/colour_palette.h"

namespace quarnel {

// Every cell of `image` as its glyph in UTF-8, each change of attribute as
// the SGR sequence for `mode`, each row ending with the colours reset and a
// line end, so that nothing of the picture runs on past it.
std::string terminalPicture(const ArtImage& image, ColourMode mode);

// The colours to show in: what the terminal says it understands; to a pipe
// (for less -R) 24-bit colour unless COLORTERM says what to use.
ColourMode showColourMode(bool toTerminal, const char* colorterm, const char* term);

struct ShowSettings {
  bool whole = false;  // the whole art, not the 80 x 25 window
  bool named = false;  // a line with the file's name before its picture
  ColourMode mode = ColourMode::TrueColour;
};

// The picture of one file, for standard output.
FileProduct showJob(const InputFile& input, const SourceOptions& source, const ShowSettings& settings);

}  // namespace quarnel
