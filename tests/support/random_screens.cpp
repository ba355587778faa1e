/*
 * Fills 4000-byte screens from a caller's random generator, with each cell's glyph at an even
 * offset and its attribute right after it. Small helpers draw bounded numbers, odds and list
 * entries, and the screen makers combine them, some by overwriting glyphs on a screen another one
 * made. randomScreenKinds pairs each maker with a name, so callers walk one table. Beyond
 * constants and that table no state is kept: the generator's state alone decides the screen.
 */
#include "support/random_screens.h"

#include <cstddef>

namespace quarnel::testing {
namespace {

// 80 x 25 cells of two bytes fill the 4000-byte array exactly: the last attribute lands at 2 *
// 1999 + 1 = 3999.
constexpr std::size_t kCells = 2000;
const std::vector<std::uint8_t> kTableGlyphs = {2,   32,  132, 157, 4,   12,  10,  232, 240, 250,
                                                11,  127, 248, 176, 219, 178, 177, 254, 18,  29,
                                                42,  205, 153, 5,   1,   234, 227, 186, 233};
const std::vector<std::uint8_t> kRuleAttributes = {0x00, 0x07, 0x0F, 0x10, 0x1F, 0x20,
                                                   0x21, 0x02, 0x70, 0x80, 0xA0, 0xFF};

// The distribution includes both ends, hence `limit - 1`: a limit of 256 gives 0 to 255. The limit
// must be at least 1.
int below(std::mt19937& random, int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); }
bool chance(std::mt19937& random, double share) { return std::uniform_real_distribution<double>(0, 1)(random) < share; }
template <typename T>
T pick(std::mt19937& random, const std::vector<T>& from) {
  return from[static_cast<std::size_t>(below(random, static_cast<int>(from.size())))];
}
std::uint8_t anyByte(std::mt19937& random) { return static_cast<std::uint8_t>(below(random, 256)); }

RandomScreen noise(std::mt19937& random) {
  RandomScreen screen{};
  for (std::uint8_t& byte : screen) byte = anyByte(random);
  return screen;
}

RandomScreen tableCells(std::mt19937& random) {
  RandomScreen screen{};
  for (std::size_t cell = 0; cell < kCells; ++cell) {
    screen[2 * cell] = chance(random, 0.8) ? pick(random, kTableGlyphs) : anyByte(random);
    screen[2 * cell + 1] = chance(random, 0.7) ? pick(random, kRuleAttributes) : anyByte(random);
  }
  return screen;
}

RandomScreen manySmileys(std::mt19937& random) {
  RandomScreen screen = noise(random);
  const double share = pick(random, std::vector<double>{0.05, 0.3, 0.9, 1.0});
  for (std::size_t cell = 0; cell < kCells; ++cell)
    if (chance(random, share)) screen[2 * cell] = 2;
  return screen;
}

RandomScreen noSmiley(std::mt19937& random) {
  RandomScreen screen = tableCells(random);
  // Glyph 2 can come from the table or from a random byte, so it is swept out afterwards.
  // Attributes equal to 2 stay.
  for (std::size_t cell = 0; cell < kCells; ++cell)
    if (screen[2 * cell] == 2) screen[2 * cell] = 'A';
  return screen;
}

RandomScreen longRuns(std::mt19937& random) {
  RandomScreen screen{};
  std::vector<std::uint8_t> glyphs = kTableGlyphs;
  glyphs.push_back('A');
  glyphs.push_back(0);
  std::size_t cell = 0;
  while (cell < kCells) {
    // Fixed lengths sit on and beside 60, 255 and 510 (twice 255); the last entry adds any length
    // from 1 to 800. Neighbouring runs may draw the same pair and merge into a longer one.
    const std::size_t length = static_cast<std::size_t>(
        pick(random, std::vector<int>{1, 2, 59, 60, 61, 254, 255, 256, 509, 510, 511, 1500, 1 + below(random, 800)}));
    const std::uint8_t glyph = pick(random, glyphs);
    const std::uint8_t attribute = pick(random, kRuleAttributes);
    // The second condition cuts the last run at the screen's end: 1500 cells starting at cell 600
    // become 1400.
    for (std::size_t i = 0; i < length && cell < kCells; ++i, ++cell) {
      screen[2 * cell] = glyph;
      screen[2 * cell + 1] = attribute;
    }
  }
  return screen;
}

RandomScreen oneCell(std::mt19937& random) {
  RandomScreen screen{};
  const std::uint8_t glyph = anyByte(random);
  const std::uint8_t attribute = anyByte(random);
  for (std::size_t cell = 0; cell < kCells; ++cell) {
    screen[2 * cell] = glyph;
    screen[2 * cell + 1] = attribute;
  }
  return screen;
}

}  // namespace

const std::vector<RandomScreenKind>& randomScreenKinds() {
  static const std::vector<RandomScreenKind> kinds = {
      {"noise", noise},           {"table glyphs", tableCells}, {"many smileys", manySmileys},
      {"no smiley", noSmiley},    {"long runs", longRuns},      {"one cell", oneCell},
  };
  return kinds;
}

}  // namespace quarnel::testing
