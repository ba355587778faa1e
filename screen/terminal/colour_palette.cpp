// The PC palette as a table, the nearest 256-colour entries, and the SGR
// parameters for each colour mode.
#include "screen/terminal/colour_palette.h"

#include <array>
#include <cstring>

namespace quarnel {
namespace {

struct PcColour {
  Rgb rgb;
  int ansi;  // 0-7 in ANSI order: black, red, green, yellow, blue, magenta, cyan, white
};

// In PC order; 8-15 are the bright forms of 0-7.
constexpr std::array<PcColour, 16> kPalette = {{
    {{0x00, 0x00, 0x00}, 0},  // black
    {{0x00, 0x00, 0xAA}, 4},  // blue
    {{0x00, 0xAA, 0x00}, 2},  // green
    {{0x00, 0xAA, 0xAA}, 6},  // cyan
    {{0xAA, 0x00, 0x00}, 1},  // red
    {{0xAA, 0x00, 0xAA}, 5},  // magenta
    {{0xAA, 0x55, 0x00}, 3},  // brown
    {{0xAA, 0xAA, 0xAA}, 7},  // light grey
    {{0x55, 0x55, 0x55}, 0},  // dark grey
    {{0x55, 0x55, 0xFF}, 4},  // light blue
    {{0x55, 0xFF, 0x55}, 2},  // light green
    {{0x55, 0xFF, 0xFF}, 6},  // light cyan
    {{0xFF, 0x55, 0x55}, 1},  // light red
    {{0xFF, 0x55, 0xFF}, 5},  // light magenta
    {{0xFF, 0xFF, 0x55}, 3},  // yellow
    {{0xFF, 0xFF, 0xFF}, 7},  // white
}};

// The xterm 256-colour palette from entry 16 on: a 6 x 6 x 6 cube, then 24 greys.
constexpr Rgb xtermEntry(int index) {
  constexpr std::array<std::uint8_t, 6> levels = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + (index - 232) * 10);
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {levels[static_cast<std::size_t>(cube / 36)], levels[static_cast<std::size_t>(cube / 6 % 6)],
          levels[static_cast<std::size_t>(cube % 6)]};
}

constexpr int distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r;
  const int dg = a.g - b.g;
  const int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

constexpr std::array<int, 16> nearestEntries() {
  std::array<int, 16> result{};
  for (std::size_t c = 0; c < 16; ++c) {
    int best = 16;
    for (int i = 17; i < 256; ++i)
      if (distance(xtermEntry(i), kPalette[c].rgb) < distance(xtermEntry(best), kPalette[c].rgb)) best = i;
    result[c] = best;
  }
  return result;
}

constexpr std::array<int, 16> kNearest = nearestEntries();

bool contains(const char* text, const char* part) { return text != nullptr && std::strstr(text, part) != nullptr; }

void appendColour(std::string& out, bool foreground, int value, ColourMode mode) {
  const PcColour& colour = kPalette[static_cast<std::size_t>(value)];
  switch (mode) {
    case ColourMode::TrueColour:
      out += foreground ? "38;2;" : "48;2;";
      out += std::to_string(colour.rgb.r) + ";" + std::to_string(colour.rgb.g) + ";" + std::to_string(colour.rgb.b);
      break;
    case ColourMode::Palette256:
      out += foreground ? "38;5;" : "48;5;";
      out += std::to_string(kNearest[static_cast<std::size_t>(value)]);
      break;
    case ColourMode::Basic16:
      out += std::to_string((foreground ? (value >= 8 ? 90 : 30) : 40) + colour.ansi);
      break;
    case ColourMode::Basic8Bold:
      if (foreground && value >= 8) out += "1;";
      out += std::to_string((foreground ? 30 : 40) + colour.ansi);
      break;
  }
}

}  // namespace

ColourMode colourModeFor(const char* colorterm, const char* term) {
  if (contains(colorterm, "truecolor") || contains(colorterm, "24bit")) return ColourMode::TrueColour;
  if (contains(term, "256color")) return ColourMode::Palette256;
  if (term != nullptr && std::strncmp(term, "linux", 5) == 0) return ColourMode::Basic8Bold;
  return ColourMode::Basic16;
}

Rgb pcColour(int value) { return kPalette[static_cast<std::size_t>(value & 15)].rgb; }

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
    if (mode == ColourMode::Basic8Bold) {
      // Bright is bold there; the colour itself is one of the eight.
      if ((foregroundFrom >= 8) != (foregroundTo >= 8)) {
        separate();
        out += foregroundTo >= 8 ? "1" : "22";
      }
      if ((foregroundFrom & 7) != (foregroundTo & 7)) {
        separate();
        appendColour(out, true, foregroundTo & 7, mode);
      }
    } else {
      separate();
      appendColour(out, true, foregroundTo, mode);
    }
  }
  const int backgroundTo = (to >> 4) & 0x07;
  if (((from >> 4) & 0x07) != backgroundTo) {
    separate();
    appendColour(out, false, backgroundTo, mode);
  }
  return out;
}

std::string sgrParameters(std::uint8_t attribute, ColourMode mode) {
  std::string out = "0;";
  if (attribute & 0x80) out += "5;";
  appendColour(out, true, attribute & 0x0F, mode);
  out += ';';
  appendColour(out, false, (attribute >> 4) & 0x07, mode);
  return out;
}

}  // namespace quarnel
