// The nearest 256-colour entries of the PC colours, and the SGR parameters
// for each colour mode.
#include "screen/terminal/colour_palette.h"

#include <array>
#include <cstring>

#include "screen/pc_colours.h"

namespace quarnel {
namespace {

// Turns PC attribute bytes into SGR parameter strings. The table of nearest entries is worked out
// at compile time; colourModeFor picks a mode, and both sgrParameters and sgrChangeParameters
// leave the spelling of each colour to appendColour. The change form builds on what the terminal
// already shows, so the full form has to be sent first.
constexpr std::array<int, 16> nearestEntries() {
  std::array<int, 16> result{};
  for (std::size_t c = 0; c < 16; ++c) {
    int best = 16;
    // The strict comparison lets the lowest entry win a tie.
    for (int i = 17; i < 256; ++i)
      if (colourDistance(xtermColour(i), kPcColours[c]) < colourDistance(xtermColour(best), kPcColours[c])) best = i;
    result[c] = best;
  }
  return result;
}

constexpr std::array<int, 16> kNearest = nearestEntries();

bool contains(const char* text, const char* part) { return text != nullptr && std::strstr(text, part) != nullptr; }

// `value` indexes the tables unchecked: 0 to 15 for a foreground, while callers mask backgrounds
// to 0 to 7.
void appendColour(std::string& out, bool foreground, int value, ColourMode mode) {
  const Rgb& colour = kPcColours[static_cast<std::size_t>(value)];
  const int ansi = ansiColourNumber(value);
  switch (mode) {
    case ColourMode::TrueColour:
      out += foreground ? "38;2;" : "48;2;";
      out += std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" + std::to_string(colour.blue);
      break;
    case ColourMode::Palette256:
      out += foreground ? "38;5;" : "48;5;";
      out += std::to_string(kNearest[static_cast<std::size_t>(value)]);
      break;
    case ColourMode::Basic16:
      out += std::to_string((foreground ? (value >= 8 ? 90 : 30) : 40) + ansi);
      break;
    case ColourMode::Basic8Bold:
      if (foreground && value >= 8) out += "1;";
      out += std::to_string((foreground ? 30 : 40) + ansi);
      break;
  }
}

}  // namespace

ColourMode colourModeFor(const char* colorterm, const char* term) {
  if (contains(colorterm, "truecolor") || contains(colorterm, "24bit")) return ColourMode::TrueColour;
  if (contains(term, "256color")) return ColourMode::Palette256;
  // Only the start has to match, so a longer name such as "linux-16color" counts too; one with
  // "256color" in it was taken above.
  if (term != nullptr && std::strncmp(term, "linux", 5) == 0) return ColourMode::Basic8Bold;
  return ColourMode::Basic16;
}

int nearestPaletteEntry(int value) { return kNearest[static_cast<std::size_t>(value & 15)]; }

std::string sgrChangeParameters(std::uint8_t from, std::uint8_t to, ColourMode mode) {
  std::string out;
  auto separate = [&] {
    if (!out.empty()) out += ';';
  };
  if ((from & 0x80) != (to & 0x80)) {
    separate();
    out += (to & 0x80) ? "5" : "25";
  }
  const int foregroundFrom = from & 0x0F;
  const int foregroundTo = to & 0x0F;
  if (foregroundFrom != foregroundTo) {
    // From 7 to 15 only the boldness differs, which gives "1"; from 15 to 7 it gives "22".
    if (mode == ColourMode::Basic8Bold) {
      // Bright is bold there; the colour itself is one of the eight.
      if ((foregroundFrom >= 8) != (foregroundTo >= 8)) {
        separate();
        out += foregroundTo >= 8 ? "1" : "22";
      }
      if ((foregroundFrom & 7) != (foregroundTo & 7)) {
        separate();
        // The mask keeps appendColour from adding a second "1;", as boldness is settled above.
        appendColour(out, true, foregroundTo & 7, mode);
      }
    } else {
      separate();
      appendColour(out, true, foregroundTo, mode);
    }
  }
  // Three bits only: the top bit of the attribute is blinking, compared on its own above.
  const int backgroundTo = (to >> 4) & 0x07;
  if (((from >> 4) & 0x07) != backgroundTo) {
    separate();
    appendColour(out, false, backgroundTo, mode);
  }
  return out;
}

std::string sgrParameters(std::uint8_t attribute, ColourMode mode) {
  // The leading 0 clears blinking and boldness, so neither needs a code to turn it off.
  std::string out = "0;";
  if (attribute & 0x80) out += "5;";
  appendColour(out, true, attribute & 0x0F, mode);
  out += ';';
  appendColour(out, false, (attribute >> 4) & 0x07, mode);
  return out;
}

}  // namespace quarnel
