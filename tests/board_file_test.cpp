// The board file: each block, the size word and whole files byte for byte.
#include "board/board_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/run_error.h"
#include "screen/text_screen.h"

namespace quarnel {
namespace {

// The cast keeps bytes from 128 up positive, so 0xFF compares equal to 255. The at call throws for
// an offset beyond the end, which turns a file that is too short into a test failure.
int byteAt(const ByteString& bytes, std::size_t offset) { return static_cast<std::uint8_t>(bytes.at(offset)); }

// True when bytes [first, last] (inclusive) are all zero.
bool zeroFrom(const ByteString& bytes, std::size_t first, std::size_t last) {
  for (std::size_t at = first; at <= last; ++at) {
    if (bytes.at(at) != '\0') return false;
  }
  return true;
}

// The explicit length keeps the leading zero byte from ending the literal at once. The value
// passes through repeatBytes with a count of one, so RepeatRoutine checks that its size is still
// three.
const ByteString kPattern = repeatBytes(1, ByteString("\x00\x6F\x01", 3));

TEST(BoardFile, WorkedExampleByteForByte) {
  const TextScreen blank;
  const ByteString file = boardFileImage(blank.bytes(), "", false);
  // The blocks add up as 2 for the size word, 51 for the name, 21 for the tiles, 88 for the info
  // and 67 for the trailer. With tile data of this length the info block starts at 74 and the
  // trailer at 162.
  ASSERT_EQ(file.size(), 229u);
  // The size word does not count itself: 229 - 2 = 227, which is 0xE3, stored low byte first.
  EXPECT_EQ(byteAt(file, 0), 0xE3);
  EXPECT_EQ(byteAt(file, 1), 0x00);
  EXPECT_EQ(byteAt(file, 2), 0);
  EXPECT_TRUE(zeroFrom(file, 3, 52));
  EXPECT_EQ(file.substr(53, 21),
            ByteString("\x01\x04\x1F\xFF\x00\x07\xFF\x00\x07\xFF\x00\x07\xFF\x00\x07\xFF\x00\x07\xE0\x00\x07", 21));
  EXPECT_EQ(byteAt(file, 74), 0xFF);
  EXPECT_TRUE(zeroFrom(file, 75, 159));
  EXPECT_EQ(byteAt(file, 160), 0x01);
  EXPECT_EQ(byteAt(file, 161), 0x00);
  EXPECT_EQ(byteAt(file, 162), 1);
  EXPECT_EQ(byteAt(file, 163), 1);
  EXPECT_TRUE(zeroFrom(file, 164, 167));
  EXPECT_EQ(byteAt(file, 168), 0x01);
  EXPECT_EQ(byteAt(file, 169), 0x00);
  EXPECT_TRUE(zeroFrom(file, 170, 194));
  // The repeated pattern begins 33 bytes into the trailer, 162 + 33 = 195, and its 11 copies end
  // just before the last byte at 228.
  for (std::size_t copy = 0; copy < 11; ++copy) EXPECT_EQ(file.substr(195 + copy * 3, 3), kPattern) << "copy " << copy;
  EXPECT_EQ(byteAt(file, 228), 0);
}

TEST(BoardFile, NoCompressionIsTheLargestFile) {
  const TextScreen blank;
  const ByteString file = boardFileImage(blank.bytes(), "", true);
  // 1500 tiles at three bytes each replace the 21 bytes of runs: 2 + 51 + 4500 + 88 + 67 = 4708.
  // The size word is then 4706, or 0x1262.
  ASSERT_EQ(file.size(), 4708u);
  EXPECT_EQ(byteAt(file, 0), 0x62);
  EXPECT_EQ(byteAt(file, 1), 0x12);
  EXPECT_EQ(file.substr(53, 6), ByteString("\x01\x04\x1F\x01\x00\x07", 6));
  EXPECT_EQ(file.substr(53 + 4497, 3), ByteString("\x01\x00\x07", 3));
  // The blocks after the tile data are the same as in the compressed file.
  const ByteString compressed = boardFileImage(blank.bytes(), "", false);
  // Tile data ends at 53 + 4500 in one file and at 53 + 21 in the other. The next line starts at
  // 2, since the size words have to differ.
  EXPECT_EQ(file.substr(4553), compressed.substr(74));
  EXPECT_EQ(file.substr(2, 51), compressed.substr(2, 51));
}

TEST(BoardFile, EqualTilesGiveTheSmallestFile) {
  TextScreen screen;
  for (int cell = 0; cell < kScreenCells; ++cell) screen.setCell(cell, 0x02, 0x1F);
  const ByteString file = boardFileImage(screen.bytes(), "", false);
  // 1500 equal tiles need six runs, five of 255 and one of 225, so 18 bytes of tile data. The file
  // is 2 + 51 + 18 + 88 + 67 bytes long and the size word holds 224.
  ASSERT_EQ(file.size(), 226u);
  EXPECT_EQ(byteAt(file, 0), 224);
  EXPECT_EQ(byteAt(file, 1), 0);
  // The last smiling face is the bottom right board cell.
  EXPECT_EQ(byteAt(file, 53 + 18 + 88), 60);
  EXPECT_EQ(byteAt(file, 53 + 18 + 89), 25);
}

TEST(BoardFile, BlocksJoinInFileOrder) {
  TextScreen screen;
  // The face has to appear in the trailer as column 7, row 2, which ties the block built from the
  // screen to the one built by hand below.
  screen.setCell(TextScreen::cellAt(7, 2), 0x02, 0x0E);
  screen.setCell(TextScreen::cellAt(20, 20), 'Q', 0x5A);
  const BoardFileBlocks blocks = buildBoardFile(screen.bytes(), "Cave", false);
  EXPECT_EQ(blocks.nameBlock, buildNameBlock("Cave"));
  EXPECT_EQ(blocks.infoBlock, buildInfoBlock());
  EXPECT_EQ(blocks.trailerBlock, buildTrailerBlock(SmileyCell{7, 2}));
  // 206 is the fixed part of what follows the size word: 51 for the name, 88 for the info and 67
  // for the trailer.
  const std::size_t following = 206 + blocks.tileData.size();
  EXPECT_EQ(byteAt(blocks.sizeWord, 0), static_cast<int>(following & 0xFF));
  EXPECT_EQ(byteAt(blocks.sizeWord, 1), static_cast<int>(following >> 8));
  EXPECT_EQ(joinBoardFile(blocks),
            blocks.sizeWord + blocks.nameBlock + blocks.tileData + blocks.infoBlock + blocks.trailerBlock);
  // Joining the blocks by hand and building the image in one call have to agree byte for byte.
  EXPECT_EQ(joinBoardFile(blocks), boardFileImage(screen.bytes(), "Cave", false));
}

TEST(BoardFile, SizeWordCountsTheFourBlocks) {
  // The letters are mere filler, as only the lengths count: 51 + 4500 + 88 + 67 = 4706 gives 0x62
  // 0x12, and with 18 bytes of tiles the sum is 224, or 0xE0 0x00.
  EXPECT_EQ(buildSizeWord(ByteString(51, 'a'), ByteString(4500, 'b'), ByteString(88, 'c'), ByteString(67, 'd')),
            ByteString("\x62\x12", 2));
  EXPECT_EQ(buildSizeWord(ByteString(51, 'a'), ByteString(18, 'b'), ByteString(88, 'c'), ByteString(67, 'd')),
            ByteString("\xE0\x00", 2));
}

TEST(BoardName, CutTo33Bytes) {
  EXPECT_EQ(boardNameOf(""), "");
  EXPECT_EQ(boardNameOf("Cave"), "Cave");
  EXPECT_EQ(boardNameOf(std::string(40, 'x')), std::string(33, 'x'));
  // The limit counts bytes, and a name of exactly 33 passes unchanged, high bytes included.
  EXPECT_EQ(boardNameOf(std::string(33, '\xFF')), std::string(33, '\xFF'));
}

TEST(BoardFile, NameBlocks) {
  struct Case {
    const char* name;
    ByteString boardName;
    ByteString expected;
  };
  const ByteString thirtyThree = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456";
  const ByteString highBytes("\x80\xC4\x00\xFF", 4);
  // The block is a length byte and 50 bytes for the name, filled up with zeros: 1 + 4 + 46 or 1 +
  // 33 + 17, always 51. A longer name is cut and its length byte says 33 (0x21). The first literal
  // is split after its escape because C and a are hex digits too.
  const Case cases[] = {
      {"empty", "", ByteString(51, '\0')},
      {"Cave", "Cave", ByteString("\x04" "Cave", 5) + ByteString(46, '\0')},
      {"exactly 33 bytes", thirtyThree, "\x21" + thirtyThree + ByteString(17, '\0')},
      {"bytes 128-255 and zero kept", highBytes, "\x04" + highBytes + ByteString(46, '\0')},
      {"longer name keeps 33", thirtyThree + "789", "\x21" + thirtyThree + ByteString(17, '\0')},
  };
  for (const Case& c : cases) EXPECT_EQ(buildNameBlock(c.boardName), c.expected) << c.name;
}

TEST(BoardFile, InfoBlockIsFixed) {
  const ByteString block = buildInfoBlock();
  ASSERT_EQ(block.size(), 88u);
  EXPECT_EQ(byteAt(block, 0), 0xFF);
  EXPECT_TRUE(zeroFrom(block, 1, 85));
  // The last two bytes are the number 1, low byte first; apart from them and the leading 0xFF the
  // block is zero.
  EXPECT_EQ(byteAt(block, 86), 0x01);
  EXPECT_EQ(byteAt(block, 87), 0x00);
}

TEST(BoardFile, TrailerRecordsTheSmileyCellFromOne) {
  struct Case {
    const char* name;
    SmileyCell smiley;
    int column;
    int row;
  };
  // Cells count from 0 and the file from 1, so {59, 24} is stored as 60 and 25. Without a smiley
  // the cell is {0, 0}, which is written as 1, 1 just like a face in the top left corner.
  const Case cases[] = {{"none", {0, 0}, 1, 1}, {"bottom right", {59, 24}, 0x3C, 0x19}, {"inside", {10, 7}, 11, 8}};
  for (const Case& c : cases) {
    const ByteString block = buildTrailerBlock(c.smiley);
    ASSERT_EQ(block.size(), 67u) << c.name;
    EXPECT_EQ(byteAt(block, 0), c.column) << c.name;
    EXPECT_EQ(byteAt(block, 1), c.row) << c.name;
    EXPECT_TRUE(zeroFrom(block, 2, 5)) << c.name;
    EXPECT_EQ(block.substr(6, 2), ByteString("\x01\x00", 2)) << c.name;
    EXPECT_TRUE(zeroFrom(block, 8, 32)) << c.name;
    // Eleven copies of three bytes fill offsets 33 to 65, which leaves the zero byte at 66 as the
    // last of the 67.
    EXPECT_EQ(block.substr(33, 33), repeatBytes(11, kPattern)) << c.name;
    EXPECT_EQ(byteAt(block, 66), 0) << c.name;
  }
}

TEST(BoardFile, RepeatRoutine) {
  EXPECT_EQ(kPattern.size(), 3u);
  EXPECT_EQ(repeatBytes(0, "ab"), "");
  // A negative count gives an empty string, just as zero does, and raises no error.
  EXPECT_EQ(repeatBytes(-3, "ab"), "");
  EXPECT_EQ(repeatBytes(5, ""), "");
  EXPECT_EQ(repeatBytes(3, "ab"), "ababab");
  const ByteString eleven = repeatBytes(11, kPattern);
  ASSERT_EQ(eleven.size(), 33u);
  for (std::size_t at = 0; at < 33; at += 3) EXPECT_EQ(eleven.substr(at, 3), kPattern) << "offset " << at;
}

TEST(BoardFile, RepeatBeyondTheByteStringLimitIsError5) {
  // 32767 bytes is the longest result allowed, whether it comes from many short copies or from one
  // long one.
  EXPECT_EQ(repeatBytes(32767, "x").size(), 32767u);
  EXPECT_EQ(repeatBytes(1, ByteString(32767, 'y')).size(), 32767u);
  // The error code has to be checked as well as the type, so the exception is caught by hand. FAIL
  // covers the case where nothing is thrown.
  try {
    // 2 x 16384 is 32768, just one byte over the limit.
    repeatBytes(2, ByteString(16384, 'z'));
    FAIL() << "no error raised";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code(), err::IllegalFunctionCall);
  }
  EXPECT_THROW(repeatBytes(32768, "x"), RunError);
  // The product is 2 to the power 32, which wraps to 0 in 32 bits and would then look like an
  // empty result. The length has to be checked in a way that does not overflow.
  EXPECT_THROW(repeatBytes(1 << 30, "abcd"), RunError);
}

}  // namespace
}  // namespace quarnel
