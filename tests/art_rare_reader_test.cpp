// The rarer formats: ADF, IDF, PCBoard and TundraDraw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/art_bytes.h"

namespace quarnel {
namespace {

using test::readArtText;
using test::rowGlyphs;

// Low byte first, as the IDF header and run counts need: 5 gives 05 00. Values must fit in 16
// bits.
std::string word(int value) { return {char(value & 0xFF), char(value >> 8)}; }
// High byte first, for TundraDraw's colours and positions: 0xFF55FF gives 00 FF 55 FF, so a
// colour's top byte is spare.
std::string bigEndian(std::uint32_t value) {
  return {char(value >> 24), char((value >> 16) & 0xFF), char((value >> 8) & 0xFF), char(value & 0xFF)};
}

// The EGA's 64 colours in 6-bit levels: bit pairs (r, g, b) at 2/5, 1/4, 0/3.
std::string egaPalette() {
  std::string bytes;
  for (int entry = 0; entry < 64; ++entry) {
    // The first bit adds 42 and the second 21, giving levels 0, 21, 42 and 63. Entry 20 has bits 2
    // and 4 set, so it is red 42, green 21, blue 0: brown.
    auto level = [&](int high, int low) { return char(((entry >> high) & 1) * 42 + ((entry >> low) & 1) * 21); };
    bytes += level(2, 5);
    bytes += level(1, 4);
    bytes += level(0, 3);
  }
  return bytes;
}

TEST(AdfReader, PaletteFontThenEightyColumns) {
  const std::string font(4096, '\x33');
  std::string cells;
  // One cell more than a row of 80, so a second row must appear. The attributes all have the top
  // bit set, which is a bright background only with iCE colours.
  for (int i = 0; i < 81; ++i) cells += std::string{char('A' + i % 26), char(0x80 | (i % 128))};
  const ArtFile image = readArtText("\x01" + egaPalette() + font + cells, ArtFormat::adf);
  EXPECT_EQ(image.format, ArtFormat::adf);
  EXPECT_EQ(image.width, 80);
  EXPECT_EQ(image.height, 2);
  EXPECT_TRUE(image.iceColours);
  EXPECT_EQ(image.warnings, std::vector<std::string>{
                                "the file's own font cannot be carried; the image shows the standard glyphs"});
  EXPECT_EQ(image.at(0, 0), (ArtCell{'A', 0x80}));
  // Cell 80 opens the second row: 80 % 26 is 2, so the glyph is C, with attribute 0xD0.
  EXPECT_EQ(image.at(1, 0), (ArtCell{'A' + 80 % 26, 0x80 | 80}));
  // The 79 cells the file does not fill are default cells.
  EXPECT_EQ(image.at(1, 1), ArtCell{});

  std::string odd = egaPalette();
  // Three bytes an entry, so this is entry 20's red; the lost colour adds a second warning to the
  // font's.
  odd[3 * 20] = 0;  // brown made dark green
  EXPECT_EQ(readArtText("\x01" + odd + font + cells, ArtFormat::adf).warnings.size(), 2u);
  // The cells are left out on purpose: with them the file would be long enough, and their first
  // ten bytes would pass for the end of the font.
  EXPECT_THROW(readArtText("\x01" + egaPalette() + font.substr(10), ArtFormat::adf), ArtError);
  EXPECT_THROW(readArtText("", ArtFormat::adf), ArtError);
}

// The font and palette come after the cells, so the cell data ends where those two begin, counted
// from the end of the file. The header's two zero words are the rows of the corners.
std::string idfFile(int x1, int x2, const std::string& data, const std::string& palette = test::standardSixBitPalette()) {
  return std::string("\x04" "1.4", 4) + word(x1) + word(0) + word(x2) + word(0) + data + std::string(4096, '\x11') +
         palette;
}

TEST(IdfReader, CellsAndRuns) {
  // The word 1 marks a run: a count of 5 and then the cell to repeat. One a, five b and one c make
  // seven cells, so three rows of 3 with two blanks at the end.
  const std::string data = std::string("a\x01", 2) + std::string("\x01\x00", 2) + word(5) + "b\x02" + "c\x03";
  const ArtFile image = readArtText(idfFile(0, 2, data), ArtFormat::idf);
  EXPECT_EQ(image.format, ArtFormat::idf);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 3);
  EXPECT_TRUE(image.iceColours);
  EXPECT_EQ(image.warnings.size(), 1u);  // the font
  const std::vector<ArtCell> want = {{'a', 1}, {'b', 2}, {'b', 2}, {'b', 2}, {'b', 2},
                                     {'b', 2}, {'c', 3}, {' ', 7}, {' ', 7}};
  EXPECT_EQ(image.cells, want);
  // A palette all white shows the cells in the PC's white exactly: only
  // the font is lost.
  const ArtFile white = readArtText(idfFile(0, 79, "a\x01", std::string(48, '\x3F')), ArtFormat::idf);
  EXPECT_EQ(white.warnings.size(), 1u);
  // Every palette entry is white, so foreground and background both become colour 15 and attribute
  // 1 turns into 0xFF.
  EXPECT_EQ(white.at(0, 0), (ArtCell{'a', 0xFF}));
  // No cells is not an error for the reader; it gives a picture of height 0.
  EXPECT_EQ(readArtText(idfFile(0, 79, ""), ArtFormat::idf).height, 0);
}

TEST(IdfReader, RefusesBadFiles) {
  EXPECT_THROW(readArtText(std::string("\x04" "1.4\x00\x00", 6), ArtFormat::idf), ArtError);
  EXPECT_THROW(readArtText(idfFile(5, 2, "a\x01"), ArtFormat::idf), ArtError);
  EXPECT_THROW(readArtText(idfFile(0, 9000, "a\x01"), ArtFormat::idf), ArtError);
  // 200 bytes end inside the font, leaving no room for it and the palette.
  EXPECT_THROW(readArtText(idfFile(0, 79, "a\x01").substr(0, 200), ArtFormat::idf), ArtError);
  std::string runs;
  // Six bytes a run, so 1,800 bytes ask for 19,660,500 cells: a small file must not be able to
  // demand a huge picture.
  for (int i = 0; i < 300; ++i) runs += std::string("\x01\x00", 2) + word(65535) + "x\x07";
  EXPECT_THROW(readArtText(idfFile(0, 79, runs), ArtFormat::idf), ArtError);
}

TEST(PcboardReader, ColourCodesAndClear) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> rows;
    ArtCell first;
  };
  // The first digit after @X is the background and the second the foreground. Exactly two are
  // taken: in @Xcead the text is "ad", though a and d are hex digits as well. @CLS@ drops all that
  // came before it.
  const std::vector<Case> cases = {
      {"plain", "ab\r\ncd", {"ab", "cd"}, {'a', 7}},
      {"colour code", "@X1Fab", {"ab"}, {'a', 0x1F}},
      {"lower case digits", "@Xcead", {"ad"}, {'a', 0xCE}},
      {"not a code", "@Xg1", {"@Xg1"}, {'@', 7}},
      {"clear screen", "xyz\r\n@CLS@@X02a", {"a"}, {'a', 2}},
      {"a lone @", "a@b", {"a@b"}, {'a', 7}},
      {"end of file byte", "ab\x1A" "cd", {"ab"}, {'a', 7}},
      {"wrap", std::string(81, 'w'), {std::string(80, 'w'), "w"}, {'w', 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtFile image = readArtText(c.file, ArtFormat::pcboard);
    EXPECT_EQ(image.format, ArtFormat::pcboard);
    std::vector<std::string> rows;
    for (int row = 0; row < image.height; ++row) {
      // Rows come back padded to the full width, so trailing blanks are cut before comparing with
      // the short texts.
      std::string glyphs = rowGlyphs(image, row);
      while (!glyphs.empty() && glyphs.back() == ' ') glyphs.pop_back();
      rows.push_back(glyphs);
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(image.at(0, 0), c.first);
  }
}

std::string tundraHeader() { return std::string("\x18TUNDRA24", 9); }

TEST(TundraReader, CommandsAndGlyphs) {
  // A command byte comes before its glyph, and the colours after it: 2 sets the foreground, 4 the
  // background, 6 both in that order. Command 1 moves to a row and column, both counted from 0.
  // Colours last until changed.
  const std::string file = tundraHeader() + "a" + "\x02" "b" + bigEndian(0xFF55FF) + "\x04" "c" +
                           bigEndian(0x0000AA) + "\x06" "d" + bigEndian(0xAAAAAA) + bigEndian(0xFFFF55) +
                           std::string("\x01", 1) + bigEndian(2) + bigEndian(78) + "ef";
  const ArtFile image = readArtText(file, ArtFormat::tundra);
  EXPECT_EQ(image.format, ArtFormat::tundra);
  EXPECT_TRUE(image.iceColours);
  EXPECT_EQ(image.width, 80);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(image.at(0, 0), (ArtCell{'a', 0x07}));
  EXPECT_EQ(image.at(0, 1), (ArtCell{'b', 0x0D}));
  // Only the background changed, so c keeps b's foreground 0xD.
  EXPECT_EQ(image.at(0, 2), (ArtCell{'c', 0x1D}));
  EXPECT_EQ(image.at(0, 3), (ArtCell{'d', 0xE7}));
  EXPECT_EQ(image.at(2, 78), (ArtCell{'e', 0xE7}));
  EXPECT_EQ(image.at(2, 79), (ArtCell{'f', 0xE7}));
  EXPECT_TRUE(image.warnings.empty());

  // The top byte is ignored and each level is one off 0xAA, close enough to count as magenta
  // without a warning. 0x806040 below is too far from any of the 16 colours.
  const ArtFile near = readArtText(tundraHeader() + "\x02" "x" + bigEndian(0xFFAB00AB), ArtFormat::tundra);
  EXPECT_EQ(near.at(0, 0), (ArtCell{'x', 0x05}));
  EXPECT_TRUE(near.warnings.empty());
  const ArtFile off = readArtText(tundraHeader() + "\x02" "x" + bigEndian(0x806040), ArtFormat::tundra);
  EXPECT_EQ(off.warnings.size(), 1u);
}

TEST(TundraReader, RefusesBadFiles) {
  EXPECT_THROW(readArtText("\x18TUND", ArtFormat::tundra), ArtError);
  EXPECT_THROW(readArtText(tundraHeader() + "\x01" + bigEndian(1), ArtFormat::tundra), ArtError);
  EXPECT_THROW(readArtText(tundraHeader() + "\x06" "x" + bigEndian(1), ArtFormat::tundra), ArtError);
  // A row this large would overflow a 32-bit int once multiplied by 80 columns.
  EXPECT_THROW(readArtText(tundraHeader() + "\x01" + bigEndian(0x7FFFFFFF) + bigEndian(0) + "x", ArtFormat::tundra),
               ArtError);
}

}  // namespace
}  // namespace quarnel
