// The XBin reader: header, palette, font, plain and compressed cells, and
// the files it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/art_bytes.h"

namespace quarnel {
namespace {

using test::readArtText;

// Builds the 11 header bytes: the five-byte mark, width and height low byte first, font height and
// flags. 5000 columns, for example, become 0x88 0x13. The values are not checked, so the tests can
// also build headers that the reader has to refuse.
std::string xbinHeader(int width, int height, int flags, int fontHeight = 16) {
  return std::string("XBIN\x1A", 5) + char(width & 0xFF) + char(width >> 8) + char(height & 0xFF) +
         char(height >> 8) + char(fontHeight) + char(flags);
}

// Writes the glyph before the attribute, the order of plain cells and of raw runs, so one helper
// serves both.
std::string cellsOf(const std::vector<ArtCell>& cells) {
  std::string bytes;
  for (const ArtCell& cell : cells) {
    bytes += char(cell.glyph);
    bytes += char(cell.attribute);
  }
  return bytes;
}

struct XBinCase {
  const char* name;
  std::string file;
  int width;
  int height;
  std::vector<ArtCell> cells;
  // Both defaults describe the common case, so a row names them only when it expects iCE colours
  // or warnings.
  bool ice = false;
  std::size_t warnings = 0;
};

TEST(XBinReader, ReadsEveryForm) {
  const std::vector<ArtCell> four = {{'a', 1}, {'b', 2}, {'c', 3}, {'d', 4}};
  // Palette, font and cells follow the header in that order, each present only when its flag is
  // set: 48 bytes for 16 colours, and 256 glyphs times the font height. The case with runs across
  // row ends needs its explicit length of 9, as its data holds zero bytes. Its middle run fills
  // the end of row 0 and the start of row 1, which the reader accepts although the writer does not
  // produce it.
  const std::vector<XBinCase> cases = {
      {"plain cells", xbinHeader(2, 2, 0) + cellsOf(four), 2, 2, four},
      {"non-blink is iCE", xbinHeader(2, 2, 0x08) + cellsOf(four), 2, 2, four, true},
      {"standard palette", xbinHeader(2, 2, 0x01) + test::standardSixBitPalette() + cellsOf(four), 2, 2, four},
      // Every colour of it a grey (16 of 63) that looks nearest dark grey, or
      // as a dark background, black.
      {"own palette", xbinHeader(2, 2, 0x01) + std::string(48, '\x10') + cellsOf(four), 2, 2,
       {{'a', 8}, {'b', 8}, {'c', 8}, {'d', 8}}, false, 1},
      {"own font", xbinHeader(2, 2, 0x02, 8) + std::string(256 * 8, '\x55') + cellsOf(four), 2, 2, four, false, 1},
      {"font height 0 means 16", xbinHeader(2, 2, 0x02, 0) + std::string(256 * 16, '\x55') + cellsOf(four), 2, 2,
       four, false, 1},
      {"raw run", xbinHeader(2, 2, 0x04) + "\x03" + cellsOf(four), 2, 2, four},
      {"glyph run", xbinHeader(2, 2, 0x04) + "\x43z\x01\x02\x03\x04", 2, 2, {{'z', 1}, {'z', 2}, {'z', 3}, {'z', 4}}},
      {"attribute run", xbinHeader(2, 2, 0x04) + "\x83\x1Fwxyz", 2, 2,
       {{'w', 0x1F}, {'x', 0x1F}, {'y', 0x1F}, {'z', 0x1F}}},
      {"pair run", xbinHeader(2, 2, 0x04) + "\xC3q\x4E", 2, 2, std::vector<ArtCell>(4, {'q', 0x4E})},
      {"runs across row ends", xbinHeader(2, 2, 0x04) + std::string("\x00" "a\x01" "\xC1" "b\x02" "\x00" "c\x03", 9), 2, 2,
       {{'a', 1}, {'b', 2}, {'b', 2}, {'c', 3}}},
      {"a long run", xbinHeader(64, 1, 0x04) + "\xFF" "e\x07", 64, 1, std::vector<ArtCell>(64, {'e', 7})},
      {"no rows", xbinHeader(80, 0, 0), 80, 0, {}},
  };
  for (const XBinCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtFile image = readArtText(c.file, ArtFormat::xbin);
    EXPECT_EQ(image.format, ArtFormat::xbin);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.cells, c.cells);
    EXPECT_EQ(image.iceColours, c.ice);
    // The number of warnings is compared, not their wording: a palette or font of the file's own
    // costs one, the standard palette none.
    EXPECT_EQ(image.warnings.size(), c.warnings);
  }
}

TEST(XBinReader, KeepsItsSauce) {
  const std::string file = xbinHeader(1, 1, 0) + "a\x07" + test::sauceFor(6, 0, 1);
  const ArtFile image = readArtText(file, ArtFormat::xbin);
  ASSERT_TRUE(image.sauce);
  EXPECT_EQ(image.sauce->dataType, 6);
  // The record behind the cells must not be taken for cell data, so the picture stays at its
  // single cell.
  EXPECT_EQ(image.cells, (std::vector<ArtCell>{{'a', 7}}));
}

TEST(XBinReader, RefusesBadFiles) {
  // Each file is meant to fail for one reason. The font of height 33 is there in full, so only its
  // height can be at fault. Flags 0x12 join the font flag 0x02 with 0x10 for 512 glyphs. In the
  // last case 0xC4 announces 5 cells where the picture has room for 4.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"header cut short", xbinHeader(2, 2, 0).substr(0, 9)},
      {"no width", xbinHeader(0, 2, 0)},
      {"too wide", xbinHeader(5000, 1, 0)},
      {"too many cells", xbinHeader(4096, 65535, 0x04)},
      {"512 glyphs", xbinHeader(2, 2, 0x12) + std::string(512 * 16, 0) + cellsOf({{'a', 1}})},
      {"font height beyond 32", xbinHeader(2, 2, 0x02, 33) + std::string(256 * 33, 0)},
      {"palette cut short", xbinHeader(2, 2, 0x01) + std::string(20, 0)},
      {"font cut short", xbinHeader(2, 2, 0x02) + std::string(100, 0)},
      {"cells cut short", xbinHeader(2, 2, 0) + "a\x01"},
      {"runs cut short", xbinHeader(2, 2, 0x04) + "\x03" "a\x01"},
      {"a run that overflows", xbinHeader(2, 2, 0x04) + "\xC4q\x4E"},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    // Only ArtError counts; another exception type, such as one from a string access, fails the
    // case.
    EXPECT_THROW(readArtText(file, ArtFormat::xbin), ArtError);
  }
}

}  // namespace
}  // namespace quarnel
