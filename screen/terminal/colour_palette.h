// How each kind of terminal is told to show the 16 colours of the PC text
// screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

// How much colour the terminal understands.
enum class ColourMode {
  TrueColour,  // exact 24-bit colours
  Palette256,  // the nearest entries of the xterm 256-colour palette
  Basic16,     // the 8 ANSI colours and their bright forms (90-97)
  Basic8Bold,  // the 8 ANSI colours, bright foregrounds as bold (the Linux console)
};

// Picks the mode from the environment's COLORTERM and TERM (either may be null).
ColourMode colourModeFor(const char* colorterm, const char* term);

// The 256-colour palette entry nearest to a PC colour (never 0-15, whose
// look the terminal's theme decides).
int nearestPaletteEntry(int value);

// The SGR parameters (between ESC [ and m) that show an attribute byte:
// every setting explicit, so nothing of the terminal's own defaults or of
// an earlier attribute shows through.
std::string sgrParameters(std::uint8_t attribute, ColourMode mode);

// The SGR parameters that take a terminal from showing `from` (as set by
// sgrParameters) to showing `to`, naming only what differs: blinking, the
// foreground (with its boldness where bold stands for bright) and the
// background. Empty when both show the same.
std::string sgrChangeParameters(std::uint8_t from, std::uint8_t to, ColourMode mode);

}  // namespace quarnel
