// Colours taken to the nearest as people see them: CIEDE2000 against the
// published test data of its formula, the nearest PC colours it gives, and a
// file's own palette mapped through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/formats/format_table.h"
#include "art/picture/colour_difference.h"
#include "art/picture/nearest_colour.h"
#include "support/art_bytes.h"

namespace quarnel {
namespace {

using test::readArtText;

// Rows of the test data published with the CIEDE2000 implementation notes
// (Sharma, Wu and Dalal, 2005): two L*a*b* colours and their difference to
// four decimals, the hard cases among them (hue angles on either side of
// 0 and 180 degrees, greys, dark colours).
TEST(ColourDifference, PublishedReferencePairs) {
  struct Pair {
    Lab first;
    Lab second;
    double difference;
  };
  const std::vector<Pair> pairs = {
      {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
      {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
      {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
      {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
      {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
      {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
      {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
      {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
      {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
      {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Pair& pair : pairs) {
    EXPECT_NEAR(ciede2000(pair.first, pair.second), pair.difference, 0.00005) << pair.difference;
    EXPECT_NEAR(ciede2000(pair.second, pair.first), pair.difference, 0.00005) << "the other way round";
  }
}

TEST(ColourDifference, SrgbToLab) {
  const Lab white = labOf(255, 255, 255);
  EXPECT_NEAR(white.lightness, 100.0, 0.01);
  EXPECT_NEAR(white.a, 0.0, 0.01);
  EXPECT_NEAR(white.b, 0.0, 0.01);
  const Lab red = labOf(255, 0, 0);  // the usual published figures
  EXPECT_NEAR(red.lightness, 53.24, 0.01);
  EXPECT_NEAR(red.a, 80.09, 0.01);
  EXPECT_NEAR(red.b, 67.20, 0.01);
}

TEST(ColourDifference, NearestPcColourAsPeopleSeeIt) {
  // Plain RGB distance takes this yellow-green to brown.
  EXPECT_EQ(nearestPcColour({109, 170, 24}).number, 2);
  EXPECT_EQ(nearestPcColour({0xAA, 0x55, 0x00}).number, 6);
  for (std::uint8_t number = 0; number < 16; ++number) {
    const NearestColour nearest = nearestPcColour(kPcColours[number]);
    EXPECT_EQ(nearest.number, number);
    EXPECT_TRUE(nearest.onPalette);
  }
  EXPECT_TRUE(nearestPcColour({250, 90, 80}).onPalette) << "a colour a little off the palette is that colour";
  EXPECT_FALSE(nearestPcColour({230, 80, 80}).onPalette);
  EXPECT_LT(nearestPcColour({255, 255, 255}, 8).number, 8) << "a background without iCE is a dark one";
}

// The PC's palette with black and white swapped, as some editors save
// "inverted" art: colour number 0 is white, 15 black.
std::string invertedPalette() {
  std::string palette = test::standardSixBitPalette();
  for (int channel = 0; channel < 3; ++channel) std::swap(palette[channel], palette[45 + channel]);
  return palette;
}

// An XBin of `cells` glyph and attribute pairs in one row, with `flags`
// (0x01 palette, 0x08 iCE) and the inverted palette.
std::string invertedXBin(const std::string& cells, char flags) {
  const auto width = static_cast<char>(cells.size() / 2);
  return std::string("XBIN\x1A", 5) + width + '\0' + '\x01' + '\0' + '\x10' + flags + invertedPalette() + cells;
}

TEST(OwnPalette, InvertedPaletteImportsTheRightWayRound) {
  // Black text (15) on white (0), grey (7) on blue (1), a blank on white.
  const std::string cells = std::string("A\x0F" "B\x17" " \x00", 6);
  const ArtFile ice = readArtText(invertedXBin(cells, 0x09), ArtFormat::xbin);
  EXPECT_EQ(ice.cells, (std::vector<ArtCell>{{'A', 0xF0}, {'B', 0x17}, {' ', 0xFF}}));
  EXPECT_TRUE(ice.warnings.empty()) << "every colour is shown exactly";

  // Without iCE colours a background is one of the 8 dark colours: white
  // becomes light grey, visibly, and blink stays blink.
  const ArtFile plain = readArtText(invertedXBin(cells + std::string("C\x80", 2), 0x01), ArtFormat::xbin);
  EXPECT_EQ(plain.cells, (std::vector<ArtCell>{{'A', 0x70}, {'B', 0x17}, {' ', 0x7F}, {'C', 0xFF}}));
  EXPECT_EQ(plain.warnings, (std::vector<std::string>{"the file's own palette is taken to the nearest PC colours: 3 "
                                                      "cells change colour visibly (--palette keep keeps the colour "
                                                      "numbers)"}));

  // --palette keep keeps the numbers, and says the PC's colours show.
  const ArtFile kept = readArtText(invertedXBin(cells, 0x09), ArtFormat::xbin, {.keepPalette = true});
  EXPECT_EQ(kept.cells, (std::vector<ArtCell>{{'A', 0x0F}, {'B', 0x17}, {' ', 0x00}}));
  EXPECT_EQ(kept.warnings,
            (std::vector<std::string>{"the file's own palette cannot be carried; the image shows the PC's 16 colours"}));
}

}  // namespace
}  // namespace quarnel
