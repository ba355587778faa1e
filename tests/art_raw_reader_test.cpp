// The raw readers, BIN and the screen image, and how a file's format is
// recognised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/formats/format_table.h"
#include "support/art_bytes.h"

namespace quarnel {
namespace {

using test::artBytes;
using test::readArtText;
using test::sauceFor;

// `cells` pairs of glyph 'a' + i % 26 with attribute i % 256.
std::string binCells(int cells) {
  // The pairs first repeat after 3,328 cells, the least common multiple of 26 and 256. A screen of
  // 2,000 thus holds glyph 'a' with attribute 0 once at most, which the screen image test relies
  // on.
  std::string bytes;
  for (int i = 0; i < cells; ++i) {
    bytes += static_cast<char>('a' + i % 26);
    bytes += static_cast<char>(i % 256);
  }
  return bytes;
}

struct BinCase {
  const char* name;
  std::string file;
  ReadOptions options;
  int width;
  int height;
  bool ice;
  // Only the number of warnings is checked, not their words.
  std::size_t warnings;
};

TEST(BinReader, WidthFromSauceSizeOrOption) {
  // The width option wins over SAUCE, and SAUCE over the size. With 240 cells, 160 columns would
  // leave half a row, so 80 is taken; 485 cells at 160 need a fourth row for the last five. SAUCE
  // holds half the width in FileType, so 20 means 40 columns.
  const std::vector<BinCase> cases = {
      {"4,000 bytes are one screen", binCells(2000), {}, 80, 25, false, 0},
      {"rows alike under neither width: 160, said", binCells(160 * 3), {}, 160, 3, false, 1},
      {"only 80 columns fill whole rows", binCells(80 * 3), {}, 80, 3, false, 1},
      {"a part row is padded", binCells(160 * 3 + 5), {}, 160, 4, false, 1},
      {"SAUCE FileType x 2", binCells(40 * 7) + sauceFor(5, 20, 0), {}, 40, 7, false, 0},
      {"SAUCE iCE flag", binCells(80 * 2) + sauceFor(5, 40, 0, 1), {}, 80, 2, true, 0},
      {"SAUCE of another kind is no width", binCells(160) + sauceFor(1, 1, 40), {}, 160, 1, false, 1},
      {"option over SAUCE", binCells(40 * 7) + sauceFor(5, 20, 0), {.width = 70}, 70, 4, false, 0},
      {"option over size", binCells(2000), {.width = 100}, 100, 20, false, 0},
      {"empty", "", {}, 160, 0, false, 0},
  };
  for (const BinCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtFile image = readArtText(c.file, ArtFormat::bin, c.options);
    EXPECT_EQ(image.format, ArtFormat::bin);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.iceColours, c.ice);
    EXPECT_EQ(image.warnings.size(), c.warnings);
    // Fatal, because the cells read next must exist.
    ASSERT_EQ(image.cells.size(), static_cast<std::size_t>(c.width * c.height));
    // The empty file has height 0 and so no cell to look at.
    if (!c.file.empty()) {
      EXPECT_EQ(image.at(0, 0), (ArtCell{'a', 0}));
      EXPECT_EQ(image.at(0, 1), (ArtCell{'b', 1}));
    }
  }
}

TEST(BinReader, CellsRowAfterRowAndEveryGlyph) {
  std::string file;
  // Each byte value occurs once as a glyph and once as an attribute. That takes in 0x1A, at cell
  // 26 as glyph and at cell 229 as attribute, and neither may end the picture.
  for (int i = 0; i < 256; ++i) {
    file += static_cast<char>(i);
    file += static_cast<char>(255 - i);
  }
  const ArtFile image = readArtText(file + sauceFor(5, 8, 0), ArtFormat::bin);
  // The file is 256 cells and FileType 8 means 16 columns; the index arithmetic below holds only
  // for that shape.
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 16);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(image.at(i / 16, i % 16), (ArtCell{std::uint8_t(i), std::uint8_t(255 - i)}));
}

TEST(BinReader, AnAttributeOf0x1ABeforeTheRecordStaysACell) {
  const std::string cells = std::string("A\x1A", 2);
  std::string sauce = sauceFor(5, 1, 0);
  // The record's first byte, the end-of-file mark, is dropped, so the 0x1A right before the record
  // is the cell's attribute and must not be taken for the mark.
  const ArtFile image = readArtText(cells + sauce.substr(1), ArtFormat::bin);
  ASSERT_EQ(image.width, 2);
  EXPECT_EQ(image.at(0, 0), (ArtCell{'A', 0x1A}));
  // Now two 0x1A bytes stand in a row, and only the second is the mark. The picture is still one
  // cell, and the second column is padding.
  const ArtFile withEnd = readArtText(cells + sauce, ArtFormat::bin);
  EXPECT_EQ(withEnd.at(0, 0), (ArtCell{'A', 0x1A}));
  EXPECT_EQ(withEnd.at(0, 1), ArtCell{});
}

// An explicit width is checked at both ends: too large and zero are refused, not replaced by a
// guess.
TEST(BinReader, WidthBeyondTheLimitIsRefused) {
  EXPECT_THROW(readArtText(binCells(10), ArtFormat::bin, {.width = 5000}), ArtError);
  EXPECT_THROW(readArtText(binCells(10), ArtFormat::bin, {.width = 0}), ArtError);
}

std::string screenImage(std::uint16_t segment, std::uint16_t offset, std::uint16_t length, const std::string& data) {
  // Seven bytes of header, with each 16-bit field low byte first: segment 0xB800 is written 00 B8.
  std::string file = {'\xFD', char(segment & 0xFF), char(segment >> 8), char(offset & 0xFF), char(offset >> 8),
                      char(length & 0xFF), char(length >> 8)};
  return file + data;
}

TEST(ScreenImageReader, ClipsAsTheLoaderDoes) {
  struct Case {
    const char* name;
    std::string file;
    int firstCell;  // where cell 'a',0 lands, or -1
    std::size_t warnings;
  };
  // Segment times 16 plus offset gives the address, and the screen starts at 0xB8000. 0xB000 with
  // offset 0x8002 is 0xB8002, two bytes in, so cell 1. 0xB7FF with offset 14 is 0xB7FFE, so the
  // first cell falls before the screen and is lost, with a warning.
  const std::vector<Case> cases = {
      {"whole screen", screenImage(0xB800, 0, 4000, binCells(2000)), 0, 0},
      {"offset into the screen", screenImage(0xB800, 160, 320, binCells(160)), 80, 0},
      {"other segment and offset", screenImage(0xB000, 0x8000 + 2, 4, binCells(2)), 1, 0},
      {"starts below the screen", screenImage(0xB7FF, 14, 4, binCells(2)), -1, 1},
      {"runs past the screen", screenImage(0xB800, 3998, 4, binCells(2)), 1999, 1},
      {"data short", screenImage(0xB800, 0, 4000, binCells(10)), 0, 1},
      {"any header byte", std::string(1, '\0') + screenImage(0xB800, 0, 2, binCells(1)).substr(1), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtFile image = readArtText(c.file, ArtFormat::bsv);
    EXPECT_EQ(image.format, ArtFormat::bsv);
    ASSERT_EQ(image.width, 80);
    ASSERT_EQ(image.height, 25);
    EXPECT_EQ(image.warnings.size(), c.warnings);
    // Stays -1 when the first cell was clipped away, which is what such a case expects.
    int found = -1;
    for (int cell = 0; cell < 2000; ++cell)
      if (image.cells[static_cast<std::size_t>(cell)] == ArtCell{'a', 0}) {
        found = cell;
        break;
      }
    EXPECT_EQ(found, c.firstCell);
  }
  const ArtFile partial = readArtText(screenImage(0xB800, 0, 4000, binCells(10)), ArtFormat::bsv);
  // Cell 10 is the first one the short data does not reach; from there to the last cell the screen
  // is blank.
  EXPECT_EQ(partial.at(0, 10), ArtCell{});
  EXPECT_EQ(partial.at(24, 79), ArtCell{});
}

TEST(ScreenImageReader, CutShortHeaderIsRefused) {
  EXPECT_THROW(readArtText("\xFD\x00\xB8", ArtFormat::bsv), ArtError);
}

TEST(FormatDetection, SignatureThenExtensionThenAnsi) {
  struct Case {
    const char* name;
    std::string file;
    const char* fileName;
    ArtFormat format;
  };
  // A leading 0xFD alone does not make a screen image: the header's length must fit too. "abcd"
  // after a length of 4 does; in the text case the length is made of letters and does not match
  // the two bytes left. A dot in a folder's name, or at the start of a file's, begins no
  // extension.
  const std::vector<Case> cases = {
      {"XBin signature beats extension", "XBIN\x1A\x50", "a.ans", ArtFormat::xbin},
      {"TundraDraw", "\x18TUNDRA24", "x", ArtFormat::tundra},
      {"IDF 1.4", "\x04" "1.4xxxx", "x.ans", ArtFormat::idf},
      {"IDF 1.3", "\x04" "1.3xxxx", "x", ArtFormat::idf},
      {"screen image header", screenImage(0xB800, 0, 4, "abcd"), "pic", ArtFormat::bsv},
      {"0xFD text is not an image", "\xFD" "abcdefgh", "pic", ArtFormat::ansi},
      {"bin extension", "abcd", "dir.x/PIC.BIN", ArtFormat::bin},
      {"xb extension", "abcd", "a.Xb", ArtFormat::xbin},
      {"adf", "abcd", "a.adf", ArtFormat::adf},
      {"idf extension", "abcd", "a.idf", ArtFormat::idf},
      {"pcb", "abcd", "a.PCB", ArtFormat::pcboard},
      {"tnd", "abcd", "a.tnd", ArtFormat::tundra},
      {"bsv extension", "abcd", "a.bsv", ArtFormat::bsv},
      {"asc", "abcd", "a.asc", ArtFormat::ansi},
      {"no extension", "abcd", "cave", ArtFormat::ansi},
      {"dot in folder only", "abcd", "dir.bin/file", ArtFormat::ansi},
      {"hidden file", "abcd", ".bin", ArtFormat::ansi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detectFormat(artBytes(c.file), c.fileName), c.format);
  }
}

// A name whose extension is no art format's (README.md) would read as a
// picture of its text: refused, whatever the case, unless a signature says
// what the file is.
TEST(FormatDetection, UnknownExtensionIsRefused) {
  for (const char* name : {"README.md", "a.zzz", "dir/notes.PDF"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(detectFormat(artBytes("abcd"), name), ArtError);
  }
  // The signature is looked at first, so the extension refused above does not matter here.
  EXPECT_EQ(detectFormat(artBytes("XBIN\x1A"), "README.md"), ArtFormat::xbin);
}

TEST(FormatDetection, NamesBothWays) {
  // Each format's printed name must be read back as the same format, so a new format belongs in
  // this list as well.
  for (const ArtFormat format : {ArtFormat::ansi, ArtFormat::bin, ArtFormat::xbin, ArtFormat::bsv, ArtFormat::adf,
                                 ArtFormat::idf, ArtFormat::pcboard, ArtFormat::tundra})
    EXPECT_EQ(formatByName(formatName(format)), format);
  EXPECT_EQ(formatByName("XB"), ArtFormat::xbin);
  EXPECT_EQ(formatByName("ansi"), ArtFormat::ansi);
  // An unknown name gives no value here, whereas detectFormat throws for an unknown extension.
  EXPECT_EQ(formatByName("gif"), std::nullopt);
}

TEST(ArtReader, FileBeyondTheSizeLimitIsRefused) {
  // One byte over, so the limit itself is tested; blanks would otherwise read as ordinary BIN
  // cells.
  const std::string huge(kMaxArtFileBytes + 1, ' ');
  EXPECT_THROW(readArtText(huge, ArtFormat::bin), ArtError);
}

}  // namespace
}  // namespace quarnel
