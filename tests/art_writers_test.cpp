// The ANSI, BIN and XBin writers, checked on the bytes they write: the
// XBin runs decoded here by the format's own rules, the ANSI colour changes
// and stand-ins, and the SAUCE records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/formats/write_ansi.h"
#include "art/formats/export_file.h"
#include "art/formats/sauce.h"
#include "art/formats/write_xbin.h"
#include "support/art_runs.h"

namespace quarnel {
namespace {

using testing::randomCells;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

WindowCells blankCells() {
  WindowCells cells{};
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    cells[at] = ' ';
    cells[at + 1] = 0x07;
  }
  return cells;
}

// Decodes compressed XBin data row by row; a run that would cross a row's
// end fails the test.
WindowCells decodeXBinRows(const std::string& data) {
  WindowCells cells{};
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t {
    if (at >= data.size()) throw std::runtime_error("the data ends inside a run");
    return static_cast<std::uint8_t>(data[at++]);
  };
  for (int row = 0; row < kScreenRows; ++row) {
    int column = 0;
    while (column < kScreenColumns) {
      const std::uint8_t head = next();
      const int count = (head & 0x3F) + 1;
      if (column + count > kScreenColumns) throw std::runtime_error("a run crosses the end of row " + std::to_string(row));
      const int kind = head >> 6;
      std::uint8_t glyph = 0;
      std::uint8_t attribute = 0;
      if (kind == 1 || kind == 3) glyph = next();
      if (kind == 2 || kind == 3) attribute = next();
      for (int i = 0; i < count; ++i, ++column) {
        const std::size_t cell = static_cast<std::size_t>((row * kScreenColumns + column) * 2);
        cells[cell] = kind == 0 || kind == 2 ? next() : glyph;
        cells[cell + 1] = kind == 0 || kind == 1 ? next() : attribute;
      }
    }
  }
  if (at != data.size()) throw std::runtime_error("bytes after the last row");
  return cells;
}

TEST(XBinWriter, HeaderSaysEightyByTwentyFiveCompressed) {
  const std::string file = xbinFile(blankCells(), false);
  EXPECT_EQ(file.substr(0, 11), std::string("XBIN\x1A\x50\x00\x19\x00\x10\x04", 11));
  EXPECT_EQ(xbinFile(blankCells(), true)[10], '\x0C') << "iCE colours set the non-blink flag";
}

TEST(XBinWriter, RandomWindowsDecodeToTheirCellsWithRunsInsideRows) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const WindowCells cells = randomCells(seed);
    const std::string file = xbinFile(cells, false);
    EXPECT_EQ(decodeXBinRows(file.substr(11)), cells) << "seed " << seed;
  }
}

TEST(XBinWriter, EachKindOfRunIsUsedWhereItIsShortest) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> pairs;  // one row of 4 cells
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"one pair repeated", {'A', 1, 'A', 1, 'A', 1, 'A', 1}, "\xC3" "A\x01"},
      {"one glyph, four attributes", {'A', 1, 'A', 2, 'A', 3, 'A', 4}, std::string("\x43" "A\x01\x02\x03\x04")},
      {"one attribute, four glyphs", {'A', 9, 'B', 9, 'C', 9, 'D', 9}, "\x83\x09" "ABCD"},
      {"raw pairs", {'A', 1, 'B', 2, 'C', 3, 'D', 4}, "\x03" "A\x01" "B\x02" "C\x03" "D\x04"},
      {"raw, then a pair run", {'A', 1, 'B', 2, 'C', 3, 'C', 3}, "\x01" "A\x01" "B\x02" "\xC1" "C\x03"},
  };
  for (const Case& c : cases) EXPECT_EQ(compressXBinRow(c.pairs.data(), 4), c.expected) << c.name;
}

TEST(XBinWriter, LongRunsSplitAtSixtyFourCells) {
  const std::string row = compressXBinRow(blankCells().data(), kScreenColumns);
  EXPECT_EQ(row, std::string("\xFF \x07\xCF \x07"));
}

TEST(AnsiWriter, PlainScreenIsTwoThousandGlyphsWithoutLineEndsOrColours) {
  std::vector<std::string> warnings;
  const std::string art = ansiArt(blankCells(), warnings);
  EXPECT_EQ(art, std::string(2000, ' '));
  EXPECT_TRUE(warnings.empty());
}

TEST(AnsiWriter, ColoursAreSentOnlyWhereTheyChange) {
  struct Case {
    const char* name;
    std::uint8_t first;
    std::uint8_t second;
    std::string expected;  // what precedes the first two glyphs and stands between them
  };
  const std::vector<Case> cases = {
      {"red foreground, then blue", 0x04, 0x01, "\x1b[31mx\x1b[34mx"},
      {"bright white on blue", 0x1F, 0x1F, "\x1b[1;44mxx"},
      {"bit 7 as blink", 0x87, 0x87, "\x1b[5mxx"},
      {"bold lost: reset first", 0x0C, 0x04, "\x1b[1;31mx\x1b[0;31mx"},
      {"blink lost: reset first", 0xF0, 0x70, "\x1b[5;30;47mx\x1b[0;30;47mx"},
      {"background only", 0x07, 0x27, "x\x1b[42mx"},
      {"ANSI order of colours", 0x06, 0x53, "\x1b[33mx\x1b[36;45mx"},
  };
  for (const Case& c : cases) {
    WindowCells cells{};
    for (std::size_t at = 0; at < cells.size(); at += 2) {
      cells[at] = 'x';
      cells[at + 1] = c.second;
    }
    cells[1] = c.first;
    std::vector<std::string> warnings;
    const std::string art = ansiArt(cells, warnings);
    EXPECT_EQ(art.substr(0, c.expected.size()), c.expected) << c.name;
    EXPECT_EQ(art.find('\x1b', c.expected.size()), c.second == 0x07 ? std::string::npos : art.size() - 4)
        << c.name << ": only a reset at the end may follow";
  }
}

TEST(AnsiWriter, GlyphsAnsiCannotCarryBecomeNamedStandIns) {
  WindowCells cells = blankCells();
  const std::uint8_t unsafe[] = {10, 13, 26, 27, 10};
  for (std::size_t i = 0; i < std::size(unsafe); ++i) cells[i * 2] = unsafe[i];
  std::vector<std::string> warnings;
  const std::string art = ansiArt(cells, warnings);
  EXPECT_EQ(art.substr(0, 5), std::string("\x08\x0E\x10\x11\x08"));
  for (const char glyph : {'\x0A', '\x0D', '\x1A'}) EXPECT_EQ(art.find(glyph), std::string::npos);
  EXPECT_EQ(art.find('\x1b'), std::string::npos);
  ASSERT_EQ(warnings.size(), 4U);
  EXPECT_EQ(warnings[0], "glyph 10 (◙) cannot be carried by ANSI: written as glyph 8 (◘) in 2 cells");
  EXPECT_EQ(warnings[3], "glyph 27 (←) cannot be carried by ANSI: written as glyph 17 (◄) in 1 cell");
}

TEST(ExportFile, EachFormatCarriesItsSauceRecord) {
  struct Case {
    ArtFormat format;
    std::uint8_t dataType;
    std::uint8_t fileType;
    std::uint16_t width;
  };
  const std::vector<Case> cases = {{ArtFormat::bin, 5, 40, 0}, {ArtFormat::ansi, 1, 1, 80}, {ArtFormat::xbin, 6, 0, 80}};
  ExportOptions options;
  options.title = "The Cave";
  options.author = "Zoë";
  options.group = "quarnel";
  options.date = "20261224";
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    const std::string file = exportFile(randomCells(7, true), c.format, options, warnings);
    const SauceSplit split = splitSauce(bytesOf(file));
    ASSERT_TRUE(split.sauce) << static_cast<int>(c.format);
    EXPECT_EQ(split.sauce->dataType, c.dataType);
    EXPECT_EQ(split.sauce->fileType, c.fileType);
    EXPECT_EQ(split.sauce->tInfo[0], c.width);
    EXPECT_EQ(split.sauce->title, "The Cave");
    EXPECT_EQ(split.sauce->author, "Zo\x89");
    EXPECT_EQ(split.sauce->date, "20261224");
    EXPECT_EQ(split.sauce->fileSize, split.content.size());
    EXPECT_FALSE(split.sauce->iceColours());
    EXPECT_TRUE(warnings.empty());
  }
  std::vector<std::string> warnings;
  const std::string bin = exportFile(randomCells(7), ArtFormat::bin, options, warnings);
  EXPECT_EQ(splitSauce(bytesOf(bin)).content.size(), 4000U);
}

TEST(ExportFile, LongFieldsAreCutWithAWarningAndIceColoursAreMarked) {
  ExportOptions options;
  options.title = std::string(40, 'T');
  options.group = std::string(21, 'G');
  options.iceColours = true;
  std::vector<std::string> warnings;
  const std::string file = exportFile(blankCells(), ArtFormat::ansi, options, warnings);
  const SauceSplit split = splitSauce(bytesOf(file));
  ASSERT_TRUE(split.sauce);
  EXPECT_EQ(split.sauce->title, std::string(35, 'T'));
  EXPECT_EQ(split.sauce->group, std::string(20, 'G'));
  EXPECT_TRUE(split.sauce->iceColours());
  EXPECT_EQ(warnings, (std::vector<std::string>{"the title is cut to its 35 bytes", "the group is cut to its 20 bytes"}));
}

}  // namespace
}  // namespace quarnel
