// The blocks of a board file and the whole file image: size word, name
// block, tile data, info block and trailer block, one after another.
#pragma once

#include "board/board_scan.h"
#include "core/byte_string.h"

namespace quarnel {

inline constexpr int kBoardNameMaxLength = 33;
inline constexpr int kNameBlockLength = 51;
inline constexpr int kInfoBlockLength = 88;
inline constexpr int kTrailerBlockLength = 67;

// `bytes` repeated `count` times; empty for a count of 0 or less. A result
// longer than a byte string may be raises error 5.
ByteString repeatBytes(int count, const ByteString& bytes);

// The fixed 88 bytes that follow the tile data.
ByteString buildInfoBlock();

// The 67 bytes that end the file, with the smiley cell counted from 1.
ByteString buildTrailerBlock(SmileyCell smiley);

// The typed board name cut to the 33 bytes a board file holds.
ByteString boardNameOf(const ByteString& typedBoardName);

// The name's length byte, the name (cut by boardNameOf) filled with zero
// bytes to 33, then 17 zero bytes.
ByteString buildNameBlock(const ByteString& boardName);

// The number of bytes after the size word, as two bytes, low byte first.
ByteString buildSizeWord(const ByteString& nameBlock, const ByteString& tileData, const ByteString& infoBlock,
                         const ByteString& trailerBlock);

struct BoardFileBlocks {
  ByteString sizeWord;
  ByteString nameBlock;
  ByteString tileData;
  ByteString infoBlock;
  ByteString trailerBlock;
};

// The blocks in the order the file holds them.
ByteString joinBoardFile(const BoardFileBlocks& blocks);

// Every block of the board file for this screen and name, built in the order
// the run builds them: scan, tile data, info and trailer, then the name block
// and the size word.
BoardFileBlocks buildBoardFile(ScreenImage screen, const ByteString& boardName, bool noCompression);

// The whole board file as it goes to disk.
ByteString boardFileImage(ScreenImage screen, const ByteString& boardName, bool noCompression);

}  // namespace quarnel
