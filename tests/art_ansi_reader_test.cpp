// The ANSI reader: immediate wrap, line ends, control bytes as glyphs, the
// SGR codes, 24-bit and 256 colours, cursor moves, iCE switches, unknown
// sequences, SAUCE width and the end-of-file byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/art_bytes.h"

namespace quarnel {
namespace {

using test::readArtText;
using test::rowGlyphs;
using test::sauceFor;

// A row of the picture as text, its trailing blanks left out.
std::string trimmedRow(const ArtFile& image, int row) {
  // Only trailing spaces go, so a blank drawn at the end and a cell never drawn read the same;
  // leading blanks stay and show the column.
  std::string glyphs = rowGlyphs(image, row);
  while (!glyphs.empty() && glyphs.back() == ' ') glyphs.pop_back();
  return glyphs;
}

// The size of the result checks the height too: one empty string is a picture of one row wiped
// clean, an empty vector a picture of height 0.
std::vector<std::string> rows(const ArtFile& image) {
  std::vector<std::string> all;
  for (int row = 0; row < image.height; ++row) all.push_back(trimmedRow(image, row));
  return all;
}

struct PlaceCase {
  const char* name;
  // The art's bytes, with a SAUCE trailer where the case has one. The case holding \x00 gives its
  // length, 6, as a plain literal would end at that byte.
  std::string file;
  ReadOptions options;
  std::vector<std::string> rows;
};

TEST(AnsiReader, WhereGlyphsLand) {
  const std::string full(80, 'x');
  // The cursor wraps as soon as the last column is filled: 80 glyphs leave it on row 1, LF moves
  // it to row 2, and y stands under an empty row. In CSI A and B, ab ends at row 2, column 2; two
  // up, c lands at row 0, column 2; one down, d at row 1, column 3. 1K takes the cursor's own cell
  // too: back 3 from column 6 is column 3, and columns 0-3 go blank.
  const std::vector<PlaceCase> cases = {
      {"plain text", "hello", {}, {"hello"}},
      {"wrap at the edge", full + "y", {}, {full, "y"}},
      {"80 glyphs then CR LF leave an empty row", full + "\r\ny", {}, {full, "", "y"}},
      {"LF goes to column 0", "ab\ncd", {}, {"ab", "cd"}},
      {"CR is ignored", "ab\rcd", {}, {"abcd"}},
      {"a trailing line end adds no row", "ab\r\n", {}, {"ab"}},
      {"TAB is a glyph", "a\tb", {}, {"a\tb"}},
      {"TAB to the next multiple of 8", "a\tb\tc", {.width = std::nullopt, .tabStops = true}, {"a       b       c"}},
      {"TAB stop past the edge", std::string(78, 'x') + "\tb", {.width = std::nullopt, .tabStops = true},
       {std::string(78, 'x'), "b"}},
      {"other control bytes are glyphs", std::string("a\x01\x0C\x7F\x00z", 6), {}, {std::string("a\x01\x0C\x7F\x00z", 6)}},
      {"reading stops at 0x1A", "ab\x1A" "cd", {}, {"ab"}},
      {"CSI C skips blanks", "a\x1B[3Cb", {}, {"a   b"}},
      {"CSI C to the edge wraps", "ab\x1B[78Cc", {}, {"ab", "c"}},
      {"CSI C over the edge goes to the next row", "ab\x1B[200Cc", {}, {"ab", "c"}},
      {"CSI C without a number moves 1", "a\x1B[Cb", {}, {"a b"}},
      {"CSI D stops at column 0", "abc\x1B[9Dz", {}, {"zbc"}},
      {"CSI A stops at the top", "ab\x1B[5Az", {}, {"abz"}},
      {"CSI A and B", "\n\nab\x1B[2Ac\x1B[1Bd", {}, {"  c", "   d", "ab"}},
      {"cursor moves alone add no rows", "a\x1B[5B", {}, {"a"}},
      {"CSI H is 1-based", "\x1B[3;5Hx", {}, {"", "", "    x"}},
      {"CSI f too, defaults home", "abc\x1B[fz", {}, {"zbc"}},
      {"CSI H past the edge", "\x1B[1;81Hx", {}, {"", "x"}},
      {"save and restore", "ab\x1B[scd\x1B[ux", {}, {"abxd"}},
      {"2J clears and homes", "abc\ndef\x1B[2Jz", {}, {"z"}},
      {"K erases to the end of the row", "abcdef\x1B[4D\x1B[K", {}, {"ab"}},
      {"1K erases to the cursor", "abcdef\x1B[3D\x1B[1K", {}, {"    ef"}},
      {"2K erases the row", "abcdef\x1B[2K", {}, {""}},
      {"?7h means nothing", "a\x1B[?7hb", {}, {"ab"}},
      {"unknown sequence skipped whole", "a\x1B[1;2;3zb", {}, {"ab"}},
      {"unknown private sequence", "a\x1B[?1049hb", {}, {"ab"}},
      {"sequence with intermediates", "a\x1B[1 qb", {}, {"ab"}},
      {"broken sequence: the byte inside stays", "a\x1B[12\nb", {}, {"a", "b"}},
      {"file ends inside a sequence", "ab\x1B[12", {}, {"ab"}},
      {"lone escape dropped", "a\x1BXb", {}, {"aXb"}},
      {"width option", "abcdef", {.width = 4}, {"abcd", "ef"}},
      {"SAUCE width", "abcdef" + sauceFor(1, 1, 4), {}, {"abcd", "ef"}},
      {"SAUCE without 0x1A", "abcdef" + sauceFor(1, 1, 4).substr(1), {}, {"abcd", "ef"}},
      {"SAUCE width 0 means 80", std::string(81, 'a') + sauceFor(1, 1, 0), {}, {std::string(80, 'a'), "a"}},
      {"a RIP record's TInfo1 is pixels, no width", "abcdef" + sauceFor(1, 3, 4), {}, {"abcdef"}},
      {"width option over SAUCE", "abcdef" + sauceFor(1, 1, 4), {.width = 3}, {"abc", "def"}},
      {"0x1A inside the art before SAUCE", "ab\x1A" "cd" + sauceFor(1, 1, 0), {}, {"ab"}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtFile image = readArtText(c.file, ArtFormat::ansi, c.options);
    EXPECT_EQ(image.format, ArtFormat::ansi);
    EXPECT_EQ(rows(image), c.rows);
  }
}

TEST(AnsiReader, CommentsAndSauceFieldsAreRead) {
  Sauce sauce;
  sauce.dataType = 1;
  sauce.fileType = 1;
  sauce.title = "Lighthouse";
  sauce.comments = {"drawn at night", "for the harbour"};
  const ArtFile image = readArtText("ab" + sauceTrailer(sauce), ArtFormat::ansi);
  // The comment block and the record follow the art in the same bytes, so ab alone shows that none
  // of the trailer was drawn.
  EXPECT_EQ(rows(image), std::vector<std::string>{"ab"});
  ASSERT_TRUE(image.sauce);
  EXPECT_EQ(image.sauce->title, "Lighthouse");
  EXPECT_EQ(image.sauce->comments, (std::vector<std::string>{"drawn at night", "for the harbour"}));
}

struct ColourCase {
  const char* name;
  std::string file;  // draws 'X' somewhere
  std::uint8_t attribute;
  // Just the number is checked. A colour that matches the palette or looks the same gives no
  // warning, a visible change gives one.
  std::size_t warnings = 0;
  // Whether the picture ends up marked as iCE. ?33l does not take the mark back, but a blink drawn
  // after it costs a warning.
  bool ice = false;
};

std::uint8_t attributeOfX(const ArtFile& image) {
  for (const ArtCell& cell : image.cells)
    if (cell.glyph == 'X') return cell.attribute;
  // ADD_FAILURE lets the function go on, so it still has to return a value; no case expects 0, so
  // the comparison fails as well.
  ADD_FAILURE() << "no X drawn";
  return 0;
}

TEST(AnsiReader, Colours) {
  // ANSI colour numbers have red in bit 0 and blue in bit 2, the PC's the other way round: 33;46
  // is ANSI 3 on 6, PC 6 on 3, hence 0x36. Inverse swaps the colours but not bold: 31;44 is 0x14,
  // inverted 0x41, and with bold 0x49.
  const std::vector<ColourCase> cases = {
      {"default light grey on black", "X", 0x07},
      {"ANSI red is PC 4", "\x1B[31mX", 0x04},
      {"ANSI blue is PC 1", "\x1B[34mX", 0x01},
      {"ANSI order of all eight", "\x1B[33;46mX", 0x36},
      {"bold brightens", "\x1B[1;31mX", 0x0C},
      {"bold twice is bold", "\x1B[31m\x1B[1m\x1B[1mX", 0x0C},
      {"bold off", "\x1B[1;31m\x1B[22mX", 0x04},
      {"reset", "\x1B[1;5;31;44m\x1B[0mX", 0x07},
      {"empty SGR resets", "\x1B[1;31m\x1B[mX", 0x07},
      {"blink is bit 7", "\x1B[5;44mX", 0x97},
      {"blink off", "\x1B[5m\x1B[25mX", 0x07},
      {"inverse swaps the colours", "\x1B[31;44;7mX", 0x41},
      {"inverse keeps bold on the foreground", "\x1B[1;31;44;7mX", 0x49},
      {"inverse off", "\x1B[31;44;7m\x1B[27mX", 0x14},
      {"default colours", "\x1B[1;31;44m\x1B[39;49mX", 0x0F},
      {"bright foreground", "\x1B[91mX", 0x0C},
      {"bright foreground and bold off", "\x1B[91m\x1B[22mX", 0x0C},
      {"bright background", "\x1B[104mX", 0x97},
      {"PabloDraw 24-bit foreground", "\x1B[1;255;85;85tX", 0x0C},
      {"PabloDraw 24-bit background", "\x1B[0;0;0;170tX", 0x17},
      {"a colour a little off the palette is that colour", "\x1B[1;250;90;80tX", 0x0C},
      {"24-bit to the nearest", "\x1B[1;230;80;80tX", 0x0C, 1},
      // (85, 85, 255) looks nearer dark magenta than dark blue (CIEDE2000).
      {"bright background without iCE is a dark one", "\x1B[0;85;85;255tX", 0x57, 1},
      {"bright background in iCE", "\x1B[?33h\x1B[0;85;85;255tX", 0x97, 0, true},
      {"SGR 38;2", "\x1B[38;2;0;170;0mX", 0x02},
      {"SGR 48;2 nearest", "\x1B[48;2;200;40;0mX", 0x47, 1},
      {"SGR 48;2 that looks the same", "\x1B[48;2;160;10;0mX", 0x47},
      {"SGR 38;5 low codes are ANSI colours", "\x1B[38;5;9mX", 0x0C},
      // Pure red looks nearer the PC's light red than its dark red.
      {"SGR 38;5 cube to the nearest", "\x1B[38;5;196mX", 0x0C, 1},
      {"SGR 48;5 grey", "\x1B[48;5;244mX", 0x77, 1},
      {"unknown SGR code ignored", "\x1B[4;31mX", 0x04, 1},
      {"SAUCE iCE flag", "\x1B[5;44mX" + sauceFor(1, 1, 0, 1), 0x97, 0, true},
      {"iCE on in the file", "\x1B[?33h\x1B[5;44mX", 0x97, 0, true},
      {"iCE on and off in the file", "\x1B[?33h\x1B[?33l\x1B[5;44mX", 0x97, 1, true},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtFile image = readArtText(c.file, ArtFormat::ansi);
    EXPECT_EQ(attributeOfX(image), c.attribute);
    EXPECT_EQ(image.warnings.size(), c.warnings);
    EXPECT_EQ(image.iceColours, c.ice);
  }
}

TEST(AnsiReader, ErasedCellsTakeThePensColours) {
  // The pen's background turns blue after ab is drawn, with the cursor at column 2, so K fills
  // columns 2 to 79 with spaces in 0x17 and leaves b as it was.
  const ArtFile image = readArtText("ab\x1B[44m\x1B[K", ArtFormat::ansi);
  EXPECT_EQ(image.at(0, 1), (ArtCell{'b', 0x07}));
  EXPECT_EQ(image.at(0, 2), (ArtCell{' ', 0x17}));
  EXPECT_EQ(image.at(0, 79), (ArtCell{' ', 0x17}));
}

TEST(AnsiReader, WarningsSayWhatWasSkipped) {
  // Two unknown sequences, ending in z and y, share one warning; the ESC before c starts nothing
  // and gets its own. The literal is split before c because a hex escape takes in every hex digit
  // that follows.
  const ArtFile image = readArtText("a\x1B[1;2zb\x1B[9y\x1B" "c", ArtFormat::ansi);
  EXPECT_EQ(image.warnings, (std::vector<std::string>{
                                "2 escape sequences unknown here skipped (the first: ESC [ 1 ; 2 z)",
                                "1 escape byte that starts no sequence dropped"}));
}

TEST(AnsiReader, LimitsHold) {
  // A width asked for by the caller is refused outright, while one too large in a SAUCE record
  // only costs a warning.
  EXPECT_THROW(readArtText("x", ArtFormat::ansi, {.width = 4097}), ArtError);
  // A SAUCE width beyond them is no real picture's: ignored, and said.
  const ArtFile beyond = readArtText("ab" + sauceFor(1, 1, 5000), ArtFormat::ansi);
  // The width falls back to 80, as if the record gave none.
  EXPECT_EQ(beyond.width, 80);
  ASSERT_EQ(beyond.warnings.size(), 1u);
  EXPECT_NE(beyond.warnings[0].find("width of 5000 columns"), std::string::npos);
  // A cursor sent far down may not make a picture beyond the limits.
  EXPECT_THROW(readArtText("\x1B[999999Bx", ArtFormat::ansi), ArtError);
  // This row number does not fit in 32 bits; it has to end in the same refusal and not wrap round
  // to a small row.
  EXPECT_THROW(readArtText("\x1B[999999999999;1Hx", ArtFormat::ansi), ArtError);
  // The limit is met when a glyph is drawn, not when the cursor moves, so the same move without x
  // gives an empty picture and no error.
  EXPECT_EQ(readArtText("\x1B[999999B", ArtFormat::ansi).height, 0);
}

}  // namespace
}  // namespace quarnel
