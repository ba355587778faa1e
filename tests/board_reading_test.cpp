// Boards read back as pictures: every cell the scan sees has a cell that
// makes its tile again, every board quarnel writes reads back into a picture
// that makes the same file, and a file that is not a board is refused at
// the offset where it goes wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "art/formats/format_table.h"
#include "art/picture/window.h"
#include "board/board_file.h"
#include "board/board_picture.h"
#include "board/board_reading.h"
#include "board/glyph_table.h"
#include "support/art_bytes.h"
#include "support/art_runs.h"
#include "support/random_screens.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using test::artBytes;
using testing::randomScreenKinds;
using testing::runArt;
using testing::TempDir;
namespace fs = std::filesystem;

// The lengths sit at the edges of what a board name holds: none at all, one byte, and 32 and 33,
// where 33 is the longest the reader accepts. The bytes take any value from 0 to 255, so a name
// may hold zero bytes, and its length has to be kept apart from its content.
ByteString randomName(std::mt19937& random) {
  const std::vector<int> lengths = {0, 1, 4, 32, 33};
  const auto length = static_cast<std::size_t>(lengths[random() % lengths.size()]);
  ByteString name;
  for (std::size_t i = 0; i < length; ++i) name += static_cast<char>(random() % 256);
  return name;
}

// The board file of the picture a board reads back as, with its own name
// and coding.
ByteString boardAgain(const ByteString& file) {
  // The name "x" has no extension, so the format has to be found from the bytes alone.
  const ArtFile image = readArt(artBytes(file), detectFormat(artBytes(file), "x"), {});
  EXPECT_EQ(image.format, ArtFormat::board);
  std::vector<std::string> ignored;
  const WindowCells cells = cutWindow(image, {}, ignored);
  // The last argument asks for no compression, hence the negation. A board without equal
  // neighbours reads as not compressed even when it was written with compression, and writing it
  // without gives the same bytes.
  return boardFileImage(cells, image.board->name, !image.board->compressed);
}

// The cell found need not be the one started from, only one that makes the same tile. 'A' on 0x07
// makes the text tile (53, 'A'), for instance, and the cell given back for that tile is 'A' on
// 0x0F. All 65,536 cells are tried, and the first failure ends the test.
TEST(BoardReading, EveryTileACellMakesHasACellThatMakesItAgain) {
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int attribute = 0; attribute < 256; ++attribute) {
      const Tile tile = cellTile(static_cast<std::uint8_t>(glyph), static_cast<std::uint8_t>(attribute));
      const std::optional<ScreenCell> cell = cellMaking(tile);
      ASSERT_TRUE(cell) << "glyph " << glyph << " attribute " << attribute;
      ASSERT_EQ(cellTile(cell->glyph, cell->attribute), tile) << "glyph " << glyph << " attribute " << attribute;
    }
  }
}

TEST(BoardReading, TheChoiceFollowsTheGlyphTable) {
  struct Case {
    Tile tile;
    ScreenCell cell;
  };
  const Case cases[] = {
      {{0, 0x07}, {' ', 0x07}},   // a blank where the colour keeps it empty
      {{0, 0x1E}, {232, 0x1E}},   // not on a background: the first other row of element 0
      {{4, 0x0C}, {2, 0x0C}},     // a smiling face that does not count
      {{19, 0x2A}, {176, 0x2A}},  // the light shade
      {{20, 0x20}, {176, 0x20}},  // and its second element
      {{53, 'A'}, {'A', 0x0F}},   // text on black before light grey
      {{53, ' '}, {' ', 0x7F}},   // a blank on black would be empty
      {{58, 'x'}, {'x', 0xCF}},   // the background the code gives
  };
  // The members are bytes, which a stream would print as characters, so they are turned into int
  // for the message.
  for (const Case& c : cases) EXPECT_EQ(cellMaking(c.tile), c.cell) << int(c.tile.element) << " " << int(c.tile.colour);
  // These tiles have no cell. Two mix up the elements of the light shade: glyph 176 on 0x20 makes
  // element 20, so (19, 0x20) is left over. A text tile of code 2 has none either, since glyph 2
  // becomes element 4.
  const Tile unmakeable[] = {{1, 0x07}, {19, 0x20}, {20, 0x21}, {53, 2}, {62, 'A'}, {255, 0}};
  for (const Tile tile : unmakeable) EXPECT_FALSE(cellMaking(tile)) << int(tile.element) << " " << int(tile.colour);
}

TEST(BoardReading, EveryBoardWrittenReadsBackIntoAPictureThatMakesTheSameFile) {
  // A fixed seed gives the same screens and names in each run, so a failure can be repeated from
  // the kind and screen number in its message.
  std::mt19937 random(23);
  for (const auto& kind : randomScreenKinds()) {
    for (int screenNumber = 0; screenNumber < 400; ++screenNumber) {
      const testing::RandomScreen screen = kind.make(random);
      const ByteString name = randomName(random);
      for (const bool noCompression : {false, true}) {
        const ByteString file = boardFileImage(screen, name, noCompression);
        const BoardReading board = readBoardFile(artBytes(file));
        // The message is built only when the check fails, so front() is not reached on an empty
        // list.
        ASSERT_TRUE(board.warnings.empty()) << kind.name << " " << board.warnings.front();
        ASSERT_EQ(board.name, name);
        // A board with no two equal neighbours is the same file either way.
        if (board.compressed) {
          ASSERT_FALSE(noCompression) << kind.name;
        }
        const BoardPicture picture = boardPicture(board.tiles, board.smiley);
        // Each tile here came from a cell, so a cell that makes it exists and no tile needs a
        // substitute.
        ASSERT_EQ(picture.standIns, 0) << kind.name;
        ASSERT_FALSE(picture.smileyTileDiffers) << kind.name;
        ASSERT_EQ(boardAgain(file), file) << kind.name << " screen " << screenNumber << " -nocompress "
                                          << noCompression;
      }
    }
  }
}

TEST(BoardReading, TheShippedExamplesReadBackIntoTheSameBoards) {
  // Counted so that a missing or renamed set of examples fails the test instead of passing with
  // nothing compared.
  int examples = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(QUARNEL_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".bsv") continue;
    ++examples;
    const std::string bytes = TempDir::read(entry.path());
    const ArtFile image = readArt(artBytes(bytes), ArtFormat::bsv, {});
    std::vector<std::string> ignored;
    const WindowCells cells = cutWindow(image, {}, ignored);
    for (const bool noCompression : {false, true}) {
      // The comparison is between two boards, not with the picture: a board keeps only the left
      // sixty columns, so the picture itself could not come back whole.
      const ByteString file = boardFileImage(cells, "Example", noCompression);
      EXPECT_EQ(boardAgain(file), file) << entry.path() << " -nocompress " << noCompression;
    }
  }
  EXPECT_GT(examples, 0);
}

// A blank board without a smiling face: runs (1, 4, 0x1F), five of 255 and
// one of 224 of (0, 0x07), from offset 53.
ByteString blankBoard() {
  // Cells are pairs of glyph and attribute. They have to be filled, because a cell of two zero
  // bytes scans as the text tile (53, 0) and not as an empty one. The tiles add up as 1 + 5 * 255
  // + 224 = 1500.
  WindowCells cells{};
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    cells[at] = ' ';
    cells[at + 1] = 0x07;
  }
  return boardFileImage(cells, "Blank", false);
}

// Takes the file by value, so the caller's board stays whole for the next case. The offset has to
// lie inside the file.
ByteString withByte(ByteString file, std::size_t offset, int value) {
  file[offset] = static_cast<char>(value);
  return file;
}

TEST(BoardReading, FilesThatAreNotBoardsGiveTheirErrorAndWriteNothing) {
  const ByteString board = blankBoard();
  // The offsets in the cases hold only for this layout: seven runs of three bytes fill 53 to 73,
  // the info block follows, and the size word counts the 227 bytes after itself.
  ASSERT_EQ(board.size(), 229U);
  struct Case {
    const char* name;
    ByteString file;
    const char* error;
  };
  // Each case breaks one rule. Offset 56 is the count of the first run of 255, so 254 there loses
  // one tile; offset 71 is the count of the last run, so 225 instead of 224 adds one.
  const Case cases[] = {
      {"cut short", board.substr(0, 100), "the file is cut short: it ends at offset 100, and its size word at offset 0 "
                                          "gives 227 bytes after it, 129 more than there are"},
      {"a size word that lies", withByte(board, 0, 224),
       "the size word at offset 0 gives 224 bytes after it, but the file holds 227"},
      {"runs adding to 1,499", withByte(board, 56, 254),
       "the runs from offset 53 to offset 74 add up to 1499 tiles, not the board's 1500"},
      {"runs adding to 1,501", withByte(board, 71, 225),
       "the run at offset 71 makes the runs add up to 1501 tiles, more than the board's 1500"},
      {"a count of 0", withByte(board, 53, 0), "the run at offset 53 has a count of 0"},
      {"a name length of 34", withByte(board, 2, 34),
       "the name length at offset 2 is 34, more than the 33 bytes a board name holds"},
      {"a smiley cell outside the board", withByte(board, 162, 61),
       "the smiley cell's column at offset 162 is 61, outside the board's 1-60"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    dir.write("bad.brd", c.file);
    // Both subcommands that read a board must refuse it with the same message. The first vector is
    // spelled out because the type of the list is deduced from it.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"import", "bad.brd", "-o", "out"}, {"board", "bad.brd", "--name", "x", "-o", "out"}}) {
      const std::string& subcommand = command.front();
      const auto result = runArt(command, dir.path());
      EXPECT_EQ(result.exitStatus, 1) << c.name << " " << subcommand;
      EXPECT_EQ(result.errors, std::string("quarnel-art: bad.brd: not a board file: ") + c.error + "\n")
          << c.name << " " << subcommand;
      // The directory is shared by the cases, so an output left by one would also fail those after
      // it.
      EXPECT_FALSE(fs::exists(dir / "out")) << c.name << " " << subcommand;
    }
  }
}

TEST(BoardReading, BoardsFromElsewhereReadWithAWarning) {
  const ByteString board = blankBoard();
  ByteString split = board;  // the first 255 blanks as runs of 200 and 55
  // Written as a list of characters because a string literal would end at its first zero byte.
  // Three bytes become six, with 200 + 55 = 255 tiles as before.
  split.replace(56, 3, ByteString{'\xC8', '\x00', '\x07', '\x37', '\x00', '\x07'});
  // The size word has to grow by the same three bytes, from 227 to 230, or the file would be
  // refused. The sum fits in the low byte, so the high byte stays as it is.
  split[0] = static_cast<char>(board[0] + 3);
  struct Case {
    const char* name;
    ByteString file;
    const char* warning;
  };
  // Offset 57 is the element of the first run of 255, which is why one changed byte affects 255
  // tiles. Offset 162 moves the smiley cell to column 2, where the tile is (0, 0x07).
  const Case cases[] = {
      {"a byte of the info block", withByte(board, 100, 9),
       "the info block differs from quarnel's at offset 100 (1 byte); it is not read"},
      {"a byte after the name", withByte(board, 20, 'x'),
       "the name block after the name differs from quarnel's at offset 20 (1 byte); it is not read"},
      {"runs cut otherwise", split,
       "the runs from offset 53 are cut otherwise than quarnel cuts them; a board made again holds the same tiles in "
       "other runs"},
      {"an element no cell makes", withByte(board, 57, 3),
       "255 tiles are ones no cell makes; they are drawn as a red '?', which makes a text element"},
      {"a smiley cell elsewhere", withByte(board, 162, 2),
       "the smiley cell's tile is not the smiley tile (element 4, colour 0x1F), which every board made from a "
       "picture has there; the smiling face is drawn"},
  };
  for (const Case& c : cases) {
    const ArtFile image = readArt(artBytes(c.file), ArtFormat::board, {});
    ASSERT_FALSE(image.warnings.empty()) << c.name;
    // Only the last warning is compared; others may come before it.
    EXPECT_EQ(image.warnings.back(), c.warning) << c.name;
  }
}

TEST(BoardReading, BoardsAreToldByTheirLayoutWhateverTheirName) {
  const ByteString board = blankBoard();
  EXPECT_EQ(detectFormat(artBytes(board), "cave.ans"), ArtFormat::board);
  // Cut to 200 bytes, the file no longer has the layout of a board, so the extension decides.
  EXPECT_EQ(detectFormat(artBytes(board.substr(0, 200)), "cave.ans"), ArtFormat::ansi);
  EXPECT_EQ(detectFormat(artBytes(board.substr(0, 200)), "cave.brd"), ArtFormat::board);
  EXPECT_EQ(formatByName("brd"), ArtFormat::board);
}

}  // namespace
}  // namespace quarnel
