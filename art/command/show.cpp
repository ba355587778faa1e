// The picture as terminal text, row by row.
#include "art/command/show.h"

#include "art/command/printable_text.h"
#include "screen/cp437.h"

namespace quarnel {

// Walks the cells row by row and writes a colour sequence only where the attribute differs from
// the last one sent. showJob uses it for the whole art and for the window.
std::string terminalPicture(const ArtImage& image, ColourMode mode) {
  std::string text;
  for (int row = 0; row < image.height; ++row) {
    // No attribute is -1, so each row's first cell sends its colours in full, as it must after the
    // reset that ended the row before.
    int shown = -1;
    for (int column = 0; column < image.width; ++column) {
      const ArtCell cell = image.at(row, column);
      if (cell.attribute != shown) {
        const std::string change = shown < 0 ? sgrParameters(cell.attribute, mode)
                                             : sgrChangeParameters(static_cast<std::uint8_t>(shown), cell.attribute, mode);
        // An empty change must send nothing: ESC [ m without parameters is a full reset.
        if (!change.empty()) text += "\x1b[" + change + "m";
        shown = cell.attribute;
      }
      text += cp437::glyphUtf8(cell.glyph);
    }
    text += "\x1b[0m\n";
  }
  return text;
}

ColourMode showColourMode(bool toTerminal, const char* colorterm, const char* term) {
  // An empty COLORTERM counts as unset, and TERM alone does not decide for a pipe.
  if (toTerminal || (colorterm != nullptr && *colorterm != '\0')) return colourModeFor(colorterm, term);
  return ColourMode::TrueColour;
}

FileProduct showJob(const InputFile& input, const SourceOptions& source, const ShowSettings& settings) {
  WindowedArt art = readWindow(input, source);
  FileProduct product;
  if (settings.named) product.bytes = printableText(input.path) + ":\n";
  if (settings.whole) {
    product.warnings = art.image.warnings;
    product.bytes += terminalPicture(art.image, settings.mode);
  } else {
    product.warnings = std::move(art.warnings);
    product.notes = std::move(art.notes);
    ArtImage window;
    placeCellPairs(window, art.cells, kScreenColumns);
    product.bytes += terminalPicture(window, settings.mode);
  }
  return product;
}

}  // namespace quarnel
