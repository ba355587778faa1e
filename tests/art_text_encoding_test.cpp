// UTF-8 ANSI art: decoded to the code page 437 glyphs it shows, found by
// itself or chosen with --encoding, with a warning for what code page 437
// lacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art/formats/format_table.h"
#include "screen/cp437.h"
#include "support/art_bytes.h"
#include "support/art_runs.h"
#include "support/art_samples.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using test::artBytes;
using test::readArtText;
using test::sauceFor;

// The UTF-8 twin of code page 437 art: every glyph byte as its Unicode
// character; escape sequences, line ends and the end-of-file byte, which are
// not glyphs, as they are.
std::string utf8Twin(std::string_view cp437Art) {
  // Walks the bytes with one flag for being inside an escape sequence. Bytes in a sequence, the
  // controls and 0x20 to 0x7F are copied; the others become the UTF-8 form of their glyph, so 0x01
  // to 0x03 are translated while 0x7F is not.
  std::string twin;
  bool inSequence = false;
  for (const char c : cp437Art) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 0x1B) inSequence = true;
    // NUL is NUL in UTF-8 too; glyph 255 is the no-break space.
    const bool control = byte == 0x1B || byte == '\n' || byte == '\r' || byte == 0x1A || byte == 0;
    if (inSequence || control || (byte >= 0x20 && byte < 0x80)) {
      twin += c;
    } else if (byte == 0xFF) {
      cp437::appendUtf8(twin, U'\u00A0');
    } else {
      twin += cp437::glyphUtf8(byte);
    }
    // A byte from 0x40 to 0x7E ends the sequence, except '[', which lies in that range but opens
    // it. In ESC [ 3 1 m the flag holds through the digits and drops after the m, so the next byte
    // is a glyph again.
    if (inSequence && byte >= 0x40 && byte <= 0x7E && byte != '[') inSequence = false;
  }
  return twin;
}

// Sizes are compared first so that the loop visits the same cells in both. A failed ASSERT leaves
// this helper, not the test that called it. Encoding and warnings are left to the caller.
void expectSameCells(const ArtFile& a, const ArtFile& b) {
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  for (int row = 0; row < a.height; ++row)
    for (int column = 0; column < a.width; ++column)
      ASSERT_EQ(a.at(row, column), b.at(row, column)) << "row " << row << ", column " << column;
}

TEST(TextEncoding, Utf8FileAndItsCodePage437TwinGiveTheSameCells) {
  // The first picture mixes shades, box lines and low control glyphs with 0xFF and 0x7F. The
  // second moves the cursor and draws 90 full blocks in a row, so that glyphs of several UTF-8
  // bytes must still count as one column each.
  const std::vector<std::string> pictures = {
      "\x1B[0;1;34m\xDB\xDB\xDB\xDB\xDF\xDF\xDC\xDC\x1B[0m \xB0\xB1\xB2 \xC9\xCD\xBB\r\n\xBA\x01\x02\x03\xBA\xFF\x7F",
      "\x1B[44m\xDC\x1B[31;42m\xDF\xDE\xDD\x1B[2C\xFE\xF9\xFA" + std::string(90, '\xDB') + "\x1B[5;1H\x0F\x10\x11",
  };
  for (const std::string& picture : pictures) {
    const std::string twin = utf8Twin(picture);
    // Were the twin equal to the picture, the comparisons below would set a file against itself.
    ASSERT_NE(twin, picture);
    const ArtFile fromCp437 = readArtText(picture, ArtFormat::ansi);
    const ArtFile fromUtf8 = readArtText(twin, ArtFormat::ansi);
    expectSameCells(fromCp437, fromUtf8);
    EXPECT_EQ(fromCp437.encoding, TextEncoding::cp437);
    EXPECT_EQ(fromUtf8.encoding, TextEncoding::utf8);
    EXPECT_TRUE(fromUtf8.warnings.empty());
    // --encoding overrides what the bytes suggest.
    expectSameCells(readArtText(twin, ArtFormat::ansi, {.encoding = TextEncoding::utf8}), fromCp437);
    // Read as code page 437, every UTF-8 byte is a glyph of its own: the three bytes E2 96 88 of
    // one full block fill three cells, so the cells must differ.
    const ArtFile forced = readArtText(twin, ArtFormat::ansi, {.encoding = TextEncoding::cp437});
    EXPECT_EQ(forced.encoding, TextEncoding::cp437);
    EXPECT_NE(forced.cells, fromCp437.cells);
    // The PCBoard reader decodes the same way.
    expectSameCells(readArtText(picture, ArtFormat::pcboard), readArtText(twin, ArtFormat::pcboard));
  }
}

// A real picture's text, without its record, and its UTF-8 twin.
TEST(TextEncoding, RealArtAndItsUtf8TwinGiveTheSameCells) {
  const auto file = testing::samplesFolder() / "bs-alove.ans";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no sample art at " << testing::samplesFolder();
  const std::vector<std::uint8_t> bytes = testing::readFileBytes(file);
  // The record has to come off before the twin is made, since utf8Twin would translate its high
  // bytes as if they were glyphs.
  const SauceSplit split = splitSauce(bytes);
  const std::string art(split.content.begin(), split.content.end());
  const ArtFile original = readArtText(art, ArtFormat::ansi);
  const ArtFile twin = readArtText(utf8Twin(art), ArtFormat::ansi);
  EXPECT_EQ(twin.encoding, TextEncoding::utf8);
  expectSameCells(original, twin);
}

TEST(TextEncoding, WhatDecidesAndWhatIsLost) {
  // The row field is matched against the start of the first row, while warnings is matched whole,
  // so an empty list means that no warning may appear.
  struct Case {
    const char* name;
    std::string file;
    ReadOptions options;
    TextEncoding encoding;
    std::string row;
    std::vector<std::string> warnings;
  };
  // In the third case E2 96 88 is one full block, and the euro sign and the emoji become one "?"
  // each, counted together in one warning. In the fourth, the characters' own code page 437 bytes
  // would be 0x0A, 0x1A and 0x1B, which text reads as line feed, end of file and escape, so 0x08,
  // 0x10 and 0x11 are expected instead. In the last, the lone 0xDB starts a sequence that never
  // continues and stays a glyph.
  const std::vector<Case> cases = {
      {"plain ASCII is code page 437", "abc", {}, TextEncoding::cp437, "abc", {}},
      {"invalid UTF-8 is code page 437", "\xDB\xDF\xE2\x96", {}, TextEncoding::cp437, "\xDB\xDF\xE2\x96", {}},
      {"characters code page 437 lacks", "\xE2\x96\x88\xE2\x82\xAC\xF0\x9F\x98\x80x", {}, TextEncoding::utf8,
       "\xDB??x",
       {"2 characters of the UTF-8 text with no code page 437 glyph shown as \"?\""}},
      {"drawn control glyphs get their look-alikes", "\xE2\x97\x99\xE2\x86\x92\xE2\x86\x90x", {}, TextEncoding::utf8,
       "\x08\x10\x11x", {}},
      {"a SAUCE font name says the bytes are glyphs", "\xE2\x96\x88" + [] {
         Sauce sauce;
         sauce.dataType = 1;
         sauce.fileType = 1;
         // The font name is what this case turns on: the three bytes stay three glyphs here, while
         // in the next case, without a name, they decode to one.
         sauce.fontName = "IBM VGA";
         return sauceTrailer(sauce);
       }(),
       {}, TextEncoding::cp437, "\xE2\x96\x88", {}},
      {"a SAUCE without a font name does not", "\xE2\x96\x88" + sauceFor(1, 1, 0), {}, TextEncoding::utf8, "\xDB", {}},
      {"--encoding utf-8 keeps bytes that are not UTF-8", "\xE2\x96\x88\xDB", {.encoding = TextEncoding::utf8},
       TextEncoding::utf8, "\xDB\xDB",
       {"1 byte that are not UTF-8 kept as code page 437 glyphs (--encoding cp437 reads the whole file so)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtFile image = readArtText(c.file, ArtFormat::ansi, c.options);
    EXPECT_EQ(image.encoding, c.encoding);
    // The picture's row can be wider than the text, so it is cut to the expected length before
    // comparing.
    EXPECT_EQ(test::rowGlyphs(image, 0).substr(0, c.row.size()), c.row);
    EXPECT_EQ(image.warnings, c.warnings);
  }
  // The encoding is optional, and for this format it must be absent, not merely cp437.
  EXPECT_FALSE(readArtText(std::string(4000, 'x'), ArtFormat::bin).encoding) << "raw formats have no encoding";
}

TEST(TextEncoding, InfoNamesTheEncodingAndImportWarns) {
  testing::TempDir dir;
  // Two characters with a glyph and one without, so the file gives three cells and a count of 1 in
  // the warning.
  dir.write("durdraw.ans", "\xE2\x96\x88\xE2\x96\x80\xE2\x82\xAC");
  dir.write("old.ans", "\xDB\xDF");
  const auto info = testing::runArt({"info", "durdraw.ans", "old.ans"}, dir.path());
  EXPECT_EQ(info.exitStatus, 0) << info.errors;
  // The lines are searched for as one string, so their order and the absence of lines between them
  // are checked too.
  EXPECT_NE(info.output.find("durdraw.ans:\n  format: ans\n  size: 80 x 1 cells\n  iCE colours: no (bit 7 blinks)\n"
                             "  encoding: utf-8 (each character to its code page 437 glyph)\n"),
            std::string::npos)
      << info.output;
  EXPECT_NE(info.output.find("    1 character of the UTF-8 text with no code page 437 glyph shown as \"?\""),
            std::string::npos)
      << info.output;
  EXPECT_NE(info.output.find("  encoding: cp437 (a glyph a byte)"), std::string::npos) << info.output;

  // A lost character is a warning, not a failure: the exit status stays 0. The error text is
  // compared whole, so a second message would fail the test.
  const auto import = testing::runArt({"import", "durdraw.ans"}, dir.path());
  EXPECT_EQ(import.exitStatus, 0);
  EXPECT_EQ(import.errors,
            "quarnel-art: durdraw.ans: warning: 1 character of the UTF-8 text with no code page 437 glyph shown as "
            "\"?\"\n");
  // Skips the 7 bytes before the cells and reads three pairs of glyph and attribute; the lost
  // character is stored as a real "?" in the default attribute 0x07.
  EXPECT_EQ(testing::TempDir::read(dir / "durdraw.bsv").substr(7, 6), std::string("\xDB\x07\xDF\x07?\x07"));
}

}  // namespace
}  // namespace quarnel
