// The ANSI, BIN and XBin writers, checked on the bytes they write: the
// XBin runs decoded here by the format's own rules, the ANSI colour changes
// and stand-ins, and the SAUCE records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/formats/write_ansi.h"
#include "art/formats/export_file.h"
#include "art/formats/format_table.h"
#include "art/formats/sauce.h"
#include "art/formats/write_xbin.h"
#include "support/art_runs.h"

namespace quarnel {
namespace {

using testing::randomCells;
using testing::variedPicture;
using testing::windowImage;

// The span only points into the string and owns nothing, so the string has to outlive each use of
// it. A temporary may be passed only when the span is finished with before the full expression
// ends.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Each cell takes two bytes, the glyph at the even offset and the attribute at the odd one.
// Attribute 0x07, light grey on black, is also the colour the ANSI writer takes as its starting
// state, so these cells call for no colour sequence.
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
  // Each byte is fetched here, so data that stops too early throws and fails the calling test
  // instead of reading past the string.
  auto next = [&]() -> std::uint8_t {
    if (at >= data.size()) throw std::runtime_error("the data ends inside a run");
    return static_cast<std::uint8_t>(data[at++]);
  };
  for (int row = 0; row < kScreenRows; ++row) {
    int column = 0;
    while (column < kScreenColumns) {
      const std::uint8_t head = next();
      // The low six bits hold the count less one, giving 1 to 64 cells, and the top two bits hold
      // the kind. Head 0xC3 is therefore kind 3 with 4 cells, and 0x03 is kind 0 with 4 cells.
      const int count = (head & 0x3F) + 1;
      if (column + count > kScreenColumns) throw std::runtime_error("a run crosses the end of row " + std::to_string(row));
      const int kind = head >> 6;
      std::uint8_t glyph = 0;
      std::uint8_t attribute = 0;
      // A byte shared by the whole run is read once, before the cells. When both are shared the
      // glyph comes first, so the order of these two lines matters.
      if (kind == 1 || kind == 3) glyph = next();
      if (kind == 2 || kind == 3) attribute = next();
      for (int i = 0; i < count; ++i, ++column) {
        const std::size_t cell = static_cast<std::size_t>((row * kScreenColumns + column) * 2);
        // What the run does not share is read anew for each cell, glyph before attribute: kind 0
        // reads two bytes here, kinds 1 and 2 one, kind 3 none.
        cells[cell] = kind == 0 || kind == 2 ? next() : glyph;
        cells[cell + 1] = kind == 0 || kind == 1 ? next() : attribute;
      }
    }
  }
  // Left-over bytes are refused too, so the caller has to strip the header and may not pass a file
  // with a SAUCE record behind the cells.
  if (at != data.size()) throw std::runtime_error("bytes after the last row");
  return cells;
}

TEST(XBinWriter, HeaderSaysEightyByTwentyFiveCompressed) {
  const std::string file = xbinFile(windowImage(blankCells()), false);
  // Width and height are stored low byte first: 0x50 0x00 is 80 and 0x19 0x00 is 25. Then come the
  // font height 16 and the flags, where 0x04 means compressed. The explicit length 11 keeps the
  // zero bytes from ending the literal.
  EXPECT_EQ(file.substr(0, 11), std::string("XBIN\x1A\x50\x00\x19\x00\x10\x04", 11));
  // 0x0C is the compression flag 0x04 together with the non-blink flag 0x08.
  EXPECT_EQ(xbinFile(windowImage(blankCells()), true)[10], '\x0C') << "iCE colours set the non-blink flag";
}

TEST(XBinWriter, RandomWindowsDecodeToTheirCellsWithRunsInsideRows) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const WindowCells cells = randomCells(seed);
    const std::string file = xbinFile(windowImage(cells), false);
    // The header takes 11 bytes and is skipped, as the decoder starts at the first run. The seed
    // in the message lets a failing window be made again.
    EXPECT_EQ(decodeXBinRows(file.substr(11)), cells) << "seed " << seed;
  }
}

TEST(XBinWriter, EachKindOfRunIsUsedWhereItIsShortest) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> pairs;  // one row of 4 cells
    std::string expected;
  };
  // A raw run costs 1 + 2n bytes, a one-glyph or one-attribute run 2 + n, and a pair run 3. In the
  // last case two raw pairs and a pair run take 5 + 3 = 8 bytes, where one raw run of 4 would take
  // 9. Literals are split after an escape because a following A to F would be read as one more hex
  // digit.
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
  // 80 equal cells exceed the 64 that one head can count, so they become 0xFF (kind 3, 64 cells)
  // and 0xCF (kind 3, 16 cells), each followed by its own glyph and attribute.
  EXPECT_EQ(row, std::string("\xFF \x07\xCF \x07"));
}

TEST(AnsiWriter, PlainScreenIsTwoThousandGlyphsWithoutLineEndsOrColours) {
  std::vector<std::string> warnings;
  const std::string art = ansiArt(windowImage(blankCells()), warnings);
  // 80 columns by 25 rows make exactly 2000 glyphs, so a line end or even one colour sequence
  // would show up as extra bytes.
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
  // Attributes number the colours with blue as 1 and red as 4, ANSI the other way round, so 0x53
  // (foreground 3, background 5) gives 36 and 45. Bold and blink are dropped only by a reset,
  // which also clears the colours. For that reason 0x0C followed by 0x04 sends 31 again after the
  // 0.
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
    // Just the first cell differs, so there is at most one change of colour, between the first
    // glyph and the second.
    cells[1] = c.first;
    std::vector<std::string> warnings;
    const std::string art = ansiArt(windowImage(cells), warnings);
    EXPECT_EQ(art.substr(0, c.expected.size()), c.expected) << c.name;
    // The search starts behind the expected prefix. A screen that ends in another colour than 0x07
    // is closed by a four-byte reset, so the next escape has to lie exactly four bytes before the
    // end; one that ends in 0x07 needs none.
    EXPECT_EQ(art.find('\x1b', c.expected.size()), c.second == 0x07 ? std::string::npos : art.size() - 4)
        << c.name << ": only a reset at the end may follow";
  }
}

TEST(AnsiWriter, GlyphsAnsiCannotCarryBecomeNamedStandIns) {
  WindowCells cells = blankCells();
  // Glyph 10 stands here twice, so six cells give five warnings, one of which counts two cells.
  const std::uint8_t unsafe[] = {9, 10, 13, 26, 27, 10};
  for (std::size_t i = 0; i < std::size(unsafe); ++i) cells[i * 2] = unsafe[i];
  std::vector<std::string> warnings;
  const std::string art = ansiArt(windowImage(cells), warnings);
  EXPECT_EQ(art.substr(0, 6), std::string("o\x08\x0E\x10\x11\x08"));
  for (const char glyph : {'\x09', '\x0A', '\x0D', '\x1A'}) EXPECT_EQ(art.find(glyph), std::string::npos);
  // The cells all have attribute 0x07, so no colour sequence is due and an escape byte could come
  // only from glyph 27 being let through.
  EXPECT_EQ(art.find('\x1b'), std::string::npos);
  ASSERT_EQ(warnings.size(), 5U);
  // The warnings name each glyph once, in the order 9, 10, 13, 26, 27; the second 10 raises the
  // count of its warning instead of adding a new one.
  EXPECT_EQ(warnings[0], "glyph 9 (○) cannot be carried by ANSI: written as glyph 111 (o) in 1 cell");
  EXPECT_EQ(warnings[1], "glyph 10 (◙) cannot be carried by ANSI: written as glyph 8 (◘) in 2 cells");
  EXPECT_EQ(warnings[4], "glyph 27 (←) cannot be carried by ANSI: written as glyph 17 (◄) in 1 cell");
}

TEST(ExportFile, EachFormatCarriesItsSauceRecord) {
  struct Case {
    ArtFormat format;
    std::uint8_t dataType;
    std::uint8_t fileType;
    std::uint16_t width;
  };
  // A BIN record keeps half the width in its file type, so 80 columns give 40. The other two
  // formats have fixed file types, and all three give the width in the first tInfo field.
  const std::vector<Case> cases = {{ArtFormat::bin, 5, 40, 80}, {ArtFormat::ansi, 1, 1, 80}, {ArtFormat::xbin, 6, 0, 80}};
  ExportOptions options;
  options.title = "The Cave";
  options.author = "Zoë";
  options.group = "quarnel";
  options.date = "20261224";
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    const std::string file = exportFile(windowImage(randomCells(7, true)), c.format, options, warnings);
    const SauceSplit split = splitSauce(bytesOf(file));
    // The lines below read through split.sauce, so the test has to stop here when no record was
    // found.
    ASSERT_TRUE(split.sauce) << static_cast<int>(c.format);
    EXPECT_EQ(split.sauce->dataType, c.dataType);
    EXPECT_EQ(split.sauce->fileType, c.fileType);
    EXPECT_EQ(split.sauce->tInfo[0], c.width);
    EXPECT_EQ(split.sauce->title, "The Cave");
    // The options hold UTF-8, in which the last letter takes two bytes; the record holds it as the
    // single code page 437 byte 0x89.
    EXPECT_EQ(split.sauce->author, "Zo\x89");
    EXPECT_EQ(split.sauce->date, "20261224");
    // The size in the record counts the content alone, not the record that follows it.
    EXPECT_EQ(split.sauce->fileSize, split.content.size());
    EXPECT_FALSE(split.sauce->iceColours());
    ASSERT_EQ(warnings.size(), 1U);
    // The number of cells depends on the random picture, so the search is for the text after it.
    EXPECT_NE(warnings[0].find(" cells have bit 7 set, written as blinking (--ice writes bright backgrounds instead)"),
              std::string::npos)
        << warnings[0];
  }
  std::vector<std::string> warnings;
  const std::string bin = exportFile(windowImage(randomCells(7)), ArtFormat::bin, options, warnings);
  // Without its record a BIN is nothing but cells: 80 x 25 x 2 = 4000 bytes, with no header.
  EXPECT_EQ(splitSauce(bytesOf(bin)).content.size(), 4000U);
}

TEST(ExportFile, LongFieldsAreCutWithAWarningAndIceColoursAreMarked) {
  ExportOptions options;
  options.title = std::string(40, 'T');
  // One byte over the limit of 20 is already enough for a cut and its warning.
  options.group = std::string(21, 'G');
  options.iceColours = true;
  std::vector<std::string> warnings;
  const std::string file = exportFile(windowImage(blankCells()), ArtFormat::ansi, options, warnings);
  const SauceSplit split = splitSauce(bytesOf(file));
  ASSERT_TRUE(split.sauce);
  EXPECT_EQ(split.sauce->title, std::string(35, 'T'));
  EXPECT_EQ(split.sauce->group, std::string(20, 'G'));
  EXPECT_TRUE(split.sauce->iceColours());
  // The title is reported before the group, and the author, left empty, adds nothing.
  EXPECT_EQ(warnings, (std::vector<std::string>{"the title is cut to its first 35 bytes", "the group is cut to its first 20 bytes"}));
}

TEST(ExportFile, PicturesOfAnySizeReadBackAtTheirSizeWithTheSauceSayingIt) {
  struct Case {
    int width;
    int height;
  };
  // The sizes lie on both sides of the usual 80 x 25: a single cell, a row shorter than 80, one
  // just longer, and pictures taller than 25 rows.
  for (const Case c : {Case{80, 25}, Case{1, 1}, Case{44, 3}, Case{81, 2}, Case{160, 30}, Case{120, 70}}) {
    for (const ArtFormat format : {ArtFormat::ansi, ArtFormat::bin, ArtFormat::xbin}) {
      const ArtImage picture = variedPicture(c.width, c.height);
      std::vector<std::string> warnings;
      const std::string file = exportFile(picture, format, {}, warnings);
      const std::string where = std::to_string(c.width) + " x " + std::to_string(c.height) + " as " +
                                std::string(formatName(format));
      if (format == ArtFormat::bin && c.width % 2 != 0) continue;  // made even: the next test
      // This also relies on variedPicture leaving bit 7 clear, since a set bit would bring the
      // blinking warning when iCE colours are off.
      EXPECT_TRUE(warnings.empty()) << where << ": " << ::testing::PrintToString(warnings);
      const SauceSplit split = splitSauce(bytesOf(file));
      ASSERT_TRUE(split.sauce) << where;
      EXPECT_EQ(split.sauce->tInfo[0], c.width) << where;
      if (format == ArtFormat::bin) {
        // 160 columns are stored as 80 and 120 as 60, so doubling has to give back the width.
        EXPECT_EQ(split.sauce->fileType * 2, c.width) << where;
      } else {
        EXPECT_EQ(split.sauce->tInfo[1], c.height) << where;
      }
      // The whole file goes back in, record included, because the cells of a BIN do not tell their
      // shape: the 264 bytes of 44 x 3 could as well be 66 x 2.
      const ArtFile back = readArt(bytesOf(file), format, {});
      EXPECT_EQ(back.width, c.width) << where;
      EXPECT_EQ(back.height, c.height) << where;
      EXPECT_EQ(back.cells, picture.cells) << where;
    }
  }
}

TEST(ExportFile, AnOddWidthBinGetsABlankColumnAndTooWideOrTallPicturesAreRefused) {
  std::vector<std::string> warnings;
  const ArtImage odd = variedPicture(75, 2);
  // The exported string is a temporary that lives to the end of this statement, long enough for
  // the span that readArt gets.
  const ArtFile back = readArt(bytesOf(exportFile(odd, ArtFormat::bin, {}, warnings)), ArtFormat::bin, {});
  EXPECT_EQ(warnings, std::vector<std::string>{"a BIN holds only even widths: the 75 columns get a blank column at the right"});
  ASSERT_EQ(back.width, 76);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 75; ++column) EXPECT_EQ(back.at(row, column), odd.at(row, column));
    // The added column holds default cells, so ArtCell{} has to stay the blank the writer fills
    // with.
    EXPECT_EQ(back.at(row, 75), ArtCell{});
  }
  // Half of 512 is 256, one more than the single file type byte can hold. The next line exports
  // the same width as ANSI, which shows that the limit belongs to the BIN.
  EXPECT_THROW(exportFile(variedPicture(512, 1), ArtFormat::bin, {}, warnings), ArtError);
  EXPECT_NO_THROW(exportFile(variedPicture(512, 1), ArtFormat::ansi, {}, warnings));
  // XBin stores its height in two bytes, so 65535 is the largest it can express.
  EXPECT_THROW(exportFile(variedPicture(1, 65536), ArtFormat::xbin, {}, warnings), ArtError);
}

TEST(ExportFile, BitSevenWithoutIceIsCountedAsBlinking) {
  ArtImage picture = variedPicture(10, 2);
  // Both values have bit 7 set, in two cells of the 20, which gives the count of 2 in the warning.
  // The foreground and the other background bits play no part.
  picture.cells[3].attribute = 0x9F;
  picture.cells[17].attribute = 0xC0;
  for (const ArtFormat format : {ArtFormat::ansi, ArtFormat::bin, ArtFormat::xbin}) {
    std::vector<std::string> warnings;
    exportFile(picture, format, {}, warnings);
    EXPECT_EQ(warnings,
              std::vector<std::string>{"2 cells have bit 7 set, written as blinking (--ice writes bright backgrounds instead)"});
    ExportOptions ice;
    ice.iceColours = true;
    // The vector is used again, so the warning from the first export has to go before the check
    // for none.
    warnings.clear();
    exportFile(picture, format, ice, warnings);
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
  }
}

TEST(ExportFile, CharactersWithoutAGlyphInTheTextFieldsAreNamed) {
  struct Case {
    const char* name;
    ExportOptions options;
    std::string warning;
    std::string title;
  };
  ExportOptions euro;
  euro.title = "5 \xE2\x82\xAC";  // "5 €"
  ExportOptions faces;
  faces.author = "\xF0\x9F\x98\x80 Zo\xC3\xAB \xE2\x84\xA2";  // "😀 Zoë ™"
  ExportOptions fine;
  fine.group = "Caf\xC3\xA9";
  for (const Case& c : {
           // The euro sign takes three bytes in UTF-8 but counts as one character and becomes one
           // question mark. The author case expects an empty title because the title is the only
           // field read back.
           Case{"a euro sign", euro, "the title holds 1 character with no code page 437 glyph (€), written as \"?\"", "5 ?"},
           Case{"two of them", faces, "the author holds 2 characters with no code page 437 glyph (😀 ™), written as \"?\"", ""},
           Case{"every character has one", fine, "", ""},
       }) {
    std::vector<std::string> warnings;
    const std::string file = exportFile(variedPicture(4, 1), ArtFormat::xbin, c.options, warnings);
    // An empty text in the table stands for no warning at all, not for a warning without words.
    EXPECT_EQ(warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning}) << c.name;
    EXPECT_EQ(splitSauce(bytesOf(file)).sauce->title, c.title) << c.name;
  }
}

}  // namespace
}  // namespace quarnel
