// The byte layout of the board file, block by block.
#include "board/board_file.h"

#include <cstddef>
#include <cstdint>

#include "board/tile_coding.h"
#include "core/run_error.h"

namespace quarnel {
namespace {

// Appends zero bytes in place, so that no block needs a string of zeros
// made for it first.
void appendZeros(ByteString& to, std::size_t count) { to.append(count, '\0'); }

// The fixed pattern that fills the end of the trailer block.
constexpr int kTrailerPatternCopies = 11;
// Eleven copies of these 3 bytes make the 33 that buildTrailerBlock puts before its last byte.
const ByteString kTrailerPattern{'\x00', '\x6F', '\x01'};

}  // namespace

ByteString repeatBytes(int count, const ByteString& bytes) {
  if (count <= 0 || bytes.empty()) return ByteString{};
  // Dividing the limit avoids a multiplication that could overflow. The early return has already
  // ruled out a count of 0, so the division is defined.
  if (bytes.size() > kByteStringMaxLength / static_cast<std::size_t>(count)) raise(err::IllegalFunctionCall);
  ByteString result;
  result.reserve(bytes.size() * static_cast<std::size_t>(count));
  for (int copy = 0; copy < count; ++copy) result += bytes;
  return result;
}

// The pieces must add up to kInfoBlockLength: 1 + 7 + 58 + 2 + 18 + 2 = 88, which puts the closing
// word at offset 86. readBoardFile compares against this block, so a change here also changes what
// it warns about.
ByteString buildInfoBlock() {
  ByteString block;
  block.reserve(kInfoBlockLength);
  block.push_back(byteChar(0xFF));
  appendZeros(block, 7);
  appendZeros(block, 58);
  appendZeros(block, 2);
  appendZeros(block, 18);
  appendWord(block, 1);
  return block;
}

// Lengths: 2 cell bytes, 4 zeros, a word, then 9 + 8 + 8 zeros make 33; the 33 pattern bytes and a
// last zero bring it to 67. Cell (59, 24) is stored as 60 and 25.
ByteString buildTrailerBlock(SmileyCell smiley) {
  ByteString block;
  block.reserve(kTrailerBlockLength);
  block.push_back(byteChar(static_cast<std::uint8_t>(smiley.column + 1)));
  block.push_back(byteChar(static_cast<std::uint8_t>(smiley.row + 1)));
  appendZeros(block, 4);
  appendWord(block, 1);
  appendZeros(block, 9);
  appendZeros(block, 8);
  appendZeros(block, 8);
  // The same 33 bytes for every board, repeated once.
  static const ByteString trailerFill = repeatBytes(kTrailerPatternCopies, kTrailerPattern);
  block += trailerFill;
  appendZeros(block, 1);
  return block;
}

ByteString boardNameOf(const ByteString& typedBoardName) { return typedBoardName.substr(0, kBoardNameMaxLength); }

ByteString buildNameBlock(const ByteString& boardName) {
  // Cutting first bounds the size at 33, so the length fits one byte and the subtraction below
  // cannot wrap. A 5-byte name gets 28 filling zeros, a 33-byte name none.
  const ByteString name = boardNameOf(boardName);
  ByteString block;
  block.reserve(kNameBlockLength);
  block.push_back(byteChar(static_cast<std::uint8_t>(name.size())));
  block += name;
  appendZeros(block, static_cast<std::size_t>(kBoardNameMaxLength) - name.size());
  appendZeros(block, 17);
  return block;
}

ByteString buildSizeWord(const ByteString& nameBlock, const ByteString& tileData, const ByteString& infoBlock,
                         const ByteString& trailerBlock) {
  // At most 51 + 4,500 + 88 + 67 = 4,706, well inside 16 bits.
  const std::size_t following = nameBlock.size() + tileData.size() + infoBlock.size() + trailerBlock.size();
  ByteString word;
  appendWord(word, static_cast<std::uint16_t>(following));
  return word;
}

// readBoardFile finds each block by its place in this order, so both must change together.
ByteString joinBoardFile(const BoardFileBlocks& blocks) {
  ByteString file;
  file.reserve(blocks.sizeWord.size() + blocks.nameBlock.size() + blocks.tileData.size() + blocks.infoBlock.size() +
               blocks.trailerBlock.size());
  file += blocks.sizeWord;
  file += blocks.nameBlock;
  file += blocks.tileData;
  file += blocks.infoBlock;
  file += blocks.trailerBlock;
  return file;
}

BoardFileBlocks buildBoardFile(ScreenImage screen, const ByteString& boardName, bool noCompression) {
  // The scan comes first because the tile data needs its tiles and the trailer its smiley cell.
  const ScanResult scan = scanBoard(screen);
  BoardFileBlocks blocks;
  blocks.tileData = codeTiles(scan.tiles, noCompression);
  blocks.infoBlock = buildInfoBlock();
  blocks.trailerBlock = buildTrailerBlock(scan.smiley);
  blocks.nameBlock = buildNameBlock(boardName);
  // Built last, since it counts the bytes of the four blocks above.
  blocks.sizeWord = buildSizeWord(blocks.nameBlock, blocks.tileData, blocks.infoBlock, blocks.trailerBlock);
  return blocks;
}

ByteString boardFileImage(ScreenImage screen, const ByteString& boardName, bool noCompression) {
  return joinBoardFile(buildBoardFile(screen, boardName, noCompression));
}

}  // namespace quarnel
