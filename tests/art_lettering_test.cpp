// The font and letter spacing a SAUCE record asks for: render draws them as
// the field's renderer does with its SAUCE option (ansilove -S), --font,
// --nine and --no-nine override them, and import, board and info say that
// a screen image keeps neither.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art/formats/format_table.h"
#include "art/formats/sauce_lettering.h"
#include "art/picture/picture_fonts.h"
#include "support/art_bytes.h"
#include "support/art_runs.h"
#include "support/art_samples.h"
#include "support/png_pixels.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string sauceRecord(std::uint8_t dataType, std::uint8_t fileType, std::uint16_t width, std::uint8_t flags,
                        const std::string& font) {
  Sauce sauce;
  sauce.dataType = dataType;
  sauce.fileType = fileType;
  sauce.tInfo[0] = width;
  sauce.flags = flags;
  sauce.fontName = font;
  return sauceTrailer(sauce);
}

// The flags are separate bits and can be combined: 9 pixels with iCE colours is 0x04 | 0x01 =
// 0x05.
constexpr std::uint8_t kNinePixels = 0x04;
constexpr std::uint8_t kEightPixels = 0x02;
constexpr std::uint8_t kIce = 0x01;

// Eight rows of every glyph from 32 on, in changing colours, with the box
// and block glyphs whose ninth column differs from the rest.
std::string ansiArt() {
  // Eight rows of 28 glyphs are the 224 from 32 to 255: row 0 holds 32 to 59, row 7 holds 228 to
  // 255. With the nine box and block glyphs a row is 37 cells, well short of the 80 where a line
  // would wrap.
  std::string art;
  for (int row = 0; row < 8; ++row) {
    // The background runs three colours ahead of the foreground, so no row hides its glyphs: row 1
    // sets bold and 31 on 44, and row 5 wraps round to 35 on 40.
    art += "\x1B[" + std::to_string(row % 2) + ";" + std::to_string(30 + row) + ";" + std::to_string(40 + (row + 3) % 8) +
           "m";
    for (int glyph = 32 + row * 28; glyph < 32 + row * 28 + 28 && glyph < 256; ++glyph) art += static_cast<char>(glyph);
    art += "\xC4\xC4\xCD\xDB\xDC\xDF\xB0\xB1\xB2\r\n";
  }
  return art;
}

// 80 x 25 cells of every glyph and attribute.
std::string binArt() {
  std::string art;
  // 7 and 128 share no factor, so the attributes run through all 128 values below 0x80 before they
  // repeat: cell 18 has 126, cell 19 has 133 % 128 = 5. Bit 7 is never set, so whether it means
  // blinking or a bright background cannot matter.
  for (int cell = 0; cell < 80 * 25; ++cell) {
    art += static_cast<char>(cell % 256);
    art += static_cast<char>((cell * 7) % 128);
  }
  return art;
}

std::string ansiWithSauce(const std::string& font, std::uint8_t flags) {
  return ansiArt() + sauceRecord(kSauceCharacterData, 1, 80, flags, font);
}

// A BIN record keeps half the picture's width in its file type, so 40 stands for 80 columns.
std::string binWithSauce(const std::string& font, std::uint8_t flags) {
  return binArt() + sauceRecord(kSauceBinaryText, 40, 80, flags, font);
}

std::optional<testing::Pixels> ansilovePicture(const TempDir& dir, const fs::path& source,
                                               const std::vector<std::string>& options) {
  // `theirs.png` is a name apart from `ours.png`, so both pictures of a case can lie in one
  // folder. A failed run is reported but does not end the test, so the caller must look at the
  // optional before using it.
  std::vector<std::string> arguments = {"-q"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), {"-o", "theirs.png", source.string()});
  const auto run = testing::runProcess(QUARNEL_ANSILOVE, arguments, "", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  return testing::decodePng(TempDir::read(dir / "theirs.png"));
}

std::optional<testing::Pixels> renderedPicture(const TempDir& dir, const fs::path& source,
                                               const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {"render", source.string(), "-o", "ours.png"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const auto run = testing::runArt(arguments, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  return testing::decodePng(TempDir::read(dir / "ours.png"));
}

// Ours is the 80 x 25 window; ansilove draws only the rows the art has. The
// two must agree where both draw, and the rest of each must be black.
std::string differenceOverTheWindow(const testing::Pixels& ours, const testing::Pixels& theirs) {
  // Widths must match first, for one coordinate to mean the same place in both. This is also where
  // a missing ninth column shows: 80 cells are 720 pixels wide at 9 pixels a cell and 640 at 8.
  if (ours.width != theirs.width) return "widths " + std::to_string(ours.width) + " and " + std::to_string(theirs.width);
  const auto pixel = [](const testing::Pixels& picture, int x, int y) -> std::uint32_t {
    // Below its last row a picture counts as black. If theirs is 128 pixels high and ours 400,
    // rows 128 to 399 of ours must all be black.
    if (y >= picture.height) return 0;
    const auto at = static_cast<std::size_t>((y * picture.width + x) * 4);
    return static_cast<std::uint32_t>(picture.rgba[at] << 16 | picture.rgba[at + 1] << 8 | picture.rgba[at + 2]);
  };
  // The taller picture sets the end, so no row of either is passed over. The first pixel that
  // differs is returned as "x, y"; the empty string means that none does.
  const int height = std::max(ours.height, theirs.height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < ours.width; ++x)
      if (pixel(ours, x, y) != pixel(theirs, x, y)) return std::to_string(x) + ", " + std::to_string(y);
  return "";
}

// `name` becomes part of the test's name, where googletest takes only letters, digits and
// underscores and wants each one once. There are two option lists because the programs spell the
// same wish in different ways: `--nine` for render is `-b 9` for ansilove.
struct Case {
  const char* name;
  std::string file;  // its name: the extension tells ansilove the format
  std::string bytes;
  std::vector<std::string> ourOptions;
  std::vector<std::string> theirOptions;
};

class AgainstAnsilove : public ::testing::TestWithParam<Case> {
 protected:
  // A skip in SetUp keeps the test body from running, so no case starts a program that is not
  // there.
  void SetUp() override {
    if (!testing::ansiloveInstalled()) GTEST_SKIP() << "the ansilove command is not installed";
  }
};

TEST_P(AgainstAnsilove, RenderDrawsTheFontAndSpacing) {
  TempDir dir;
  const fs::path source = dir.write(GetParam().file, GetParam().bytes);
  const auto ours = renderedPicture(dir, source, GetParam().ourOptions);
  const auto theirs = ansilovePicture(dir, source, GetParam().theirOptions);
  // Both optionals are dereferenced next, so the test must stop here if either picture is missing.
  ASSERT_TRUE(ours && theirs);
  EXPECT_EQ(differenceOverTheWindow(*ours, *theirs), "");
}

// The field's renderer's own table, with -S, where it and render agree;
// then where they do not, render against the renderer told the font or
// spacing outright:
// - it has "IBM VGA50 855" but not "IBM VGA 855";
// - it draws "Amiga Topaz 1" in the VGA font;
// - it takes names in their exact case only;
// - it ignores a BIN's letter spacing.
INSTANTIATE_TEST_SUITE_P(
    Fonts, AgainstAnsilove,
    ::testing::Values(
        Case{"no_record", "plain.ans", ansiArt(), {}, {"-S"}},
        Case{"IBM_VGA_9_pixels", "a.ans", ansiWithSauce("IBM VGA", kNinePixels), {}, {"-S"}},
        Case{"8_pixels_said", "a.ans", ansiWithSauce("IBM VGA", kEightPixels), {}, {"-S"}},
        Case{"code_page_850", "a.ans", ansiWithSauce("IBM VGA 850", 0), {}, {"-S"}},
        Case{"code_page_866_9_pixels_iCE", "a.ans", ansiWithSauce("IBM VGA 866", kNinePixels | kIce), {}, {"-S"}},
        Case{"VGA50", "a.ans", ansiWithSauce("IBM VGA50", 0), {}, {"-S"}},
        Case{"VGA50_855", "a.ans", ansiWithSauce("IBM VGA50 855", kNinePixels), {}, {"-S"}},
        Case{"Topaz_2", "a.ans", ansiWithSauce("Amiga Topaz 2", 0), {}, {"-S"}},
        Case{"Topaz_2_plus_9_pixels", "a.ans", ansiWithSauce("Amiga Topaz 2+", kNinePixels), {}, {"-S"}},
        Case{"Topaz_1_plus", "a.ans", ansiWithSauce("Amiga Topaz 1+", 0), {}, {"-S"}},
        Case{"MicroKnight", "a.ans", ansiWithSauce("Amiga MicroKnight", 0), {}, {"-S"}},
        Case{"MicroKnight_plus", "a.ans", ansiWithSauce("Amiga MicroKnight+", 0), {}, {"-S"}},
        Case{"mOsOul", "a.ans", ansiWithSauce("Amiga mOsOul", 0), {}, {"-S"}},
        Case{"P0T_NOoDLE", "a.ans", ansiWithSauce("Amiga P0T-NOoDLE", 0), {}, {"-S"}},
        Case{"unknown_font_drawn_in_VGA", "a.ans", ansiWithSauce("IBM EGA", kNinePixels), {}, {"-S"}},
        Case{"BIN_font", "a.bin", binWithSauce("IBM VGA 852", 0), {}, {"-S"}},
        Case{"IBM_VGA_855", "a.ans", ansiWithSauce("IBM VGA 855", 0), {}, {"-f", "cp855"}},
        Case{"Topaz_1", "a.ans", ansiWithSauce("Amiga Topaz 1", 0), {}, {"-f", "topaz500"}},
        Case{"any_case", "a.ans", ansiWithSauce("amiga topaz 2", 0), {}, {"-f", "topaz"}},
        Case{"BIN_9_pixels", "a.bin", binWithSauce("", kNinePixels), {}, {"-S", "-b", "9"}},
        // The options over the record.
        Case{"font_option", "a.ans", ansiWithSauce("IBM VGA 850", kNinePixels), {"--font", "Amiga MicroKnight"},
             {"-f", "microknight", "-b", "9"}},
        Case{"no_nine", "a.ans", ansiWithSauce("IBM VGA 850", kNinePixels), {"--no-nine"}, {"-f", "cp850"}},
        Case{"nine", "a.ans", ansiWithSauce("IBM VGA 850", 0), {"--nine"}, {"-S", "-b", "9"}},
        // A record of a kind that defines no font or spacing: none is taken.
        Case{"PCBoard_record", "a.ans", ansiArt() + sauceRecord(kSauceCharacterData, 4, 80, kNinePixels, "IBM VGA 850"),
             {}, {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Being found and being standard are separate questions. The empty name finds no font yet counts
// as standard, since it asks for nothing special, and "IBM VGA50" is found but is not standard. A
// space at the end makes a name unknown.
TEST(PictureFonts, NamesInAnyCaseAndNoOthers) {
  struct Named {
    const char* name;
    bool known;
    bool standard;
  };
  for (const Named& c : std::vector<Named>{{"", false, true},
                                           {"IBM VGA", true, true},
                                           {"ibm vga", true, true},
                                           {"IBM VGA 437", true, true},
                                           {"IBM VGA50", true, false},
                                           {"IBM VGA 850", true, false},
                                           {"Amiga Topaz 2+", true, false},
                                           {"IBM EGA", false, false},
                                           {"IBM VGA ", false, false},
                                           {"Topaz", false, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(findPictureFont(c.name) != nullptr, c.known);
    EXPECT_EQ(isStandardFontName(c.name), c.standard);
  }
  EXPECT_NE(pictureFontNames().find("\"IBM VGA 850\", "), std::string::npos);
}

// Each record asks for both a font and 9 pixels, so a kind that defines them gives two losses and
// a kind that does not gives none, whatever the record says. PCBoard and TundraDraw share data
// type 1 with ANSI, so the data type alone cannot decide.
TEST(SauceLettering, OnlyWhereTheRecordsKindDefinesIt) {
  struct Kind {
    const char* name;
    std::uint8_t dataType;
    std::uint8_t fileType;
    ArtFormat format;
    bool lettered;
  };
  for (const Kind& c : std::vector<Kind>{{"ASCII", 1, 0, ArtFormat::ansi, true},
                                         {"ANSI", 1, 1, ArtFormat::ansi, true},
                                         {"ANSImation", 1, 2, ArtFormat::ansi, true},
                                         {"PCBoard", 1, 4, ArtFormat::pcboard, false},
                                         {"TundraDraw", 1, 8, ArtFormat::tundra, false},
                                         {"BIN", 5, 40, ArtFormat::bin, true}}) {
    SCOPED_TRACE(c.name);
    // The content has to suit the reader of its format: a Tundra file gets its nine-byte
    // signature, a BIN gets the cells of a full 80 x 25 screen, and the others read three letters
    // as text.
    const std::string content = c.format == ArtFormat::bin      ? binArt()
                                : c.format == ArtFormat::tundra ? std::string("\x18TUNDRA24", 9)
                                                                : std::string("abc");
    const ArtFile image = test::readArtText(content + sauceRecord(c.dataType, c.fileType, 80, kNinePixels, "IBM VGA 850"),
                                            c.format);
    const SauceLettering lettering = sauceLettering(image);
    EXPECT_EQ(lettering.fontName, c.lettered ? "IBM VGA 850" : "");
    EXPECT_EQ(lettering.nineDotCells, c.lettered);
    EXPECT_EQ(letteringLosses(image).size(), c.lettered ? 2u : 0u);
  }
}

// What import, board and info say, as the user reads it.
TEST(SauceLettering, ImportBoardAndInfoSayTheImageKeepsNeither) {
  struct Said {
    const char* name;
    std::string font;
    std::uint8_t flags;
    std::vector<std::string> warnings;
  };
  const std::string fontLoss = "the SAUCE font \"Amiga Topaz 2\" cannot be carried; the image shows the PC's own font";
  const std::string spacingLoss =
      "the SAUCE letter spacing of 9 pixels cannot be carried; the image keeps only the cells";
  // Only what departs from the PC's own font at 8 pixels is a loss. "IBM VGA 437" at 9 pixels
  // therefore gives the spacing warning alone, and flags of 0 give none.
  for (const Said& c : std::vector<Said>{{"the PC's own font at 8 pixels", "IBM VGA", kEightPixels, {}},
                                         {"no font named", "", 0, {}},
                                         {"another font", "Amiga Topaz 2", 0, {fontLoss}},
                                         {"9 pixels", "IBM VGA 437", kNinePixels, {spacingLoss}},
                                         {"both", "Amiga Topaz 2", kNinePixels, {fontLoss, spacingLoss}}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("a.ans", ansiWithSauce(c.font, c.flags));
    std::string expected;
    // The warnings are joined in the order of the case, font before spacing, and the whole of
    // standard error is compared with them, so a further or doubled message fails too.
    for (const std::string& warning : c.warnings) expected += "quarnel-art: a.ans: warning: " + warning + "\n";
    const auto imported = testing::runArt({"import", "a.ans"}, dir.path());
    EXPECT_EQ(imported.exitStatus, 0);
    EXPECT_EQ(imported.errors, expected);
    const auto board = testing::runArt({"board", "a.ans", "--name", "a"}, dir.path());
    EXPECT_EQ(board.errors, expected);
    // For info the losses are part of what was asked for, so they belong to its output and
    // standard error stays empty. A file that loses nothing is said to lose nothing, not passed
    // over in silence.
    const auto info = testing::runArt({"info", "a.ans"}, dir.path());
    EXPECT_EQ(info.errors, "");
    for (const std::string& warning : c.warnings)
      EXPECT_NE(info.output.find("    " + warning + "\n"), std::string::npos) << info.output;
    if (c.warnings.empty()) {
      EXPECT_NE(info.output.find("  an import loses: nothing\n"), std::string::npos);
    }
    // render draws them and says nothing of them.
    const auto render = testing::runArt({"render", "a.ans"}, dir.path());
    EXPECT_EQ(render.exitStatus, 0);
    EXPECT_EQ(render.errors, "");
  }
}

// An unknown font is treated in two ways. In a record it is only a warning, as the picture can
// still be drawn; as the value of --font it is a mistake in the call, with status 2.
TEST(SauceLettering, UnknownFontsAreSaid) {
  TempDir dir;
  dir.write("a.ans", ansiWithSauce("IBM EGA", 0));
  const auto render = testing::runArt({"render", "a.ans"}, dir.path());
  EXPECT_EQ(render.exitStatus, 0);
  EXPECT_EQ(render.errors, "quarnel-art: a.ans: warning: the SAUCE font \"IBM EGA\" is none the renderer has; the "
                           "picture is drawn in \"IBM VGA\" (--font chooses another)\n");
  // A font named by option overrides the record, so the record's unknown one is no longer
  // mentioned.
  EXPECT_EQ(testing::runArt({"render", "a.ans", "--font", "IBM VGA"}, dir.path()).errors, "");

  // The output is named so that the test can see that nothing was written: the refusal must leave
  // no b.png behind.
  const auto refused = testing::runArt({"render", "a.ans", "-o", "b.png", "--font", "Topaz"}, dir.path());
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_NE(refused.errors.find("quarnel-art: --font: no font \"Topaz\"; the fonts are \"IBM VGA\", "),
            std::string::npos)
      << refused.errors;
  EXPECT_NE(refused.errors.find("\"Amiga Topaz 2\""), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "b.png"));
  // The two options contradict each other, so together they are refused rather than one of them
  // winning.
  EXPECT_EQ(testing::runArt({"render", "a.ans", "--nine", "--no-nine"}, dir.path()).exitStatus, 2);
}

}  // namespace
}  // namespace quarnel
