// The board file's blocks read back in the order the file holds them, each
// checked against what the writer puts there.
#include "board/board_reading.h"

#include <cstddef>

#include "board/board_file.h"
#include "board/tile_coding.h"
#include "core/byte_string.h"
#include "core/counted.h"

namespace quarnel {
namespace {

// Decodes a board file held in memory, using the builders of the writer as the measure of what is
// expected. readBoardFile first settles the total length, which fixes every block's offset, then
// hands each block to its own reader, all filling one BoardReading. Damage that leaves no usable
// board throws BoardFileError, while harmless differences are gathered as warnings.
constexpr std::size_t kSizeWordLength = 2;
constexpr std::size_t kNameBlockOffset = kSizeWordLength;
constexpr std::size_t kTileDataOffset = kNameBlockOffset + kNameBlockLength;

std::string offsetOf(std::size_t offset) { return "offset " + std::to_string(offset); }
std::string at(std::size_t offset) { return "at " + offsetOf(offset); }

// A view without a copy: the string must outlive the span.
std::span<const std::uint8_t> bytesOf(const ByteString& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A warning naming the first offset, from `from` on, where `block` (at
// `offset` in the file) differs from `expected`, and how many bytes do.
void compareFixed(std::span<const std::uint8_t> block, std::size_t offset, const ByteString& expected,
                  std::size_t from, const char* what, std::vector<std::string>& warnings) {
  // The expected block must be at least as long as the one read, because both are indexed by the
  // same position.
  const auto wanted = bytesOf(expected);
  for (std::size_t i = from; i < block.size(); ++i) {
    if (block[i] == wanted[i]) continue;
    std::size_t differing = 0;
    // Counting can start at the first difference, as the bytes before it matched. Differences at
    // positions 3 and 9 give one warning, naming position 3 and 2 bytes.
    for (std::size_t j = i; j < block.size(); ++j) differing += block[j] != wanted[j] ? 1 : 0;
    warnings.push_back(std::string(what) + " differs from quarnel's " + at(offset + i) + " (" +
                       counted(differing, "byte", "bytes") + "); it is not read");
    return;
  }
}

void readName(std::span<const std::uint8_t> block, BoardReading& board) {
  const std::size_t length = block[0];
  if (length > static_cast<std::size_t>(kBoardNameMaxLength))
    throw BoardFileError("the name length " + at(kNameBlockOffset) + " is " + std::to_string(length) +
                         ", more than the 33 bytes a board name holds");
  // The length was checked above, so this stays inside the 51-byte block. A length of 0 leaves the
  // name empty.
  board.name.assign(reinterpret_cast<const char*>(block.data() + 1), length);
  // The rest of the block is zeros as quarnel writes it.
  compareFixed(block, kNameBlockOffset, buildNameBlock(board.name), 1 + length, "the name block after the name",
               board.warnings);
}

void readTiles(std::span<const std::uint8_t> data, BoardReading& board) {
  // A whole number of runs lets the loop read a count and two tile bytes at each step without
  // passing the end.
  if (data.size() % kTileRunLength != 0)
    throw BoardFileError("the tile data from " + offsetOf(kTileDataOffset) + " is " + std::to_string(data.size()) +
                         " bytes by the size word, not a whole number of 3-byte runs");
  int filled = 0;
  bool everyTileAlone = true;
  for (std::size_t run = 0; run < data.size(); run += kTileRunLength) {
    const int count = data[run];
    const std::size_t offset = kTileDataOffset + run;
    if (count == 0) throw BoardFileError("the run " + at(offset) + " has a count of 0");
    // Checked before any tile of the run is stored, so no tile number goes past 1500. With 1400
    // filled, a count of 100 passes and 101 throws.
    if (filled + count > kTileCount)
      throw BoardFileError("the run " + at(offset) + " makes the runs add up to " + std::to_string(filled + count) +
                           " tiles, more than the board's 1500");
    const Tile tile{data[run + 1], data[run + 2]};
    // Tiles are numbered from 1, hence the increment before use.
    for (int i = 0; i < count; ++i) board.tiles.tile(++filled) = tile;
    everyTileAlone = everyTileAlone && count == 1;
    ++board.runs;
  }
  if (filled < kTileCount)
    throw BoardFileError("the runs from " + offsetOf(kTileDataOffset) + " to " + offsetOf(kTileDataOffset + data.size()) +
                         " add up to " + std::to_string(filled) + " tiles, not the board's 1500");
  // The setting is inferred from the counts, as nothing read here states it: a single run longer
  // than 1 means compressed.
  board.compressed = !everyTileAlone;
  // Coding the decoded tiles again under the same setting shows whether the runs were cut the same
  // way. Runs of 100 and 155 equal tiles decode just like one run of 255, yet their bytes differ.
  const ByteString recoded = codeTiles(board.tiles, !board.compressed);
  if (recoded != ByteString(reinterpret_cast<const char*>(data.data()), data.size()))
    board.warnings.push_back("the runs from " + offsetOf(kTileDataOffset) +
                             " are cut otherwise than quarnel cuts them; a board made again holds the same tiles "
                             "in other runs");
}

void readTrailer(std::span<const std::uint8_t> block, std::size_t offset, BoardReading& board) {
  const int column = block[0];
  const int row = block[1];
  if (column < 1 || column > kBoardColumns)
    throw BoardFileError("the smiley cell's column " + at(offset) + " is " + std::to_string(column) +
                         ", outside the board's 1-60");
  if (row < 1 || row > kBoardRows)
    throw BoardFileError("the smiley cell's row " + at(offset + 1) + " is " + std::to_string(row) +
                         ", outside the board's 1-25");
  // The file counts from 1 and SmileyCell from 0, so 60 and 25 become 59 and 24. It must be set
  // before the comparison, which builds the expected trailer from it.
  board.smiley = SmileyCell{column - 1, row - 1};
  // Starts at 2 because the cell's two bytes have been checked above.
  compareFixed(block, offset, buildTrailerBlock(board.smiley), 2, "the trailer block", board.warnings);
}

}  // namespace

BoardReading readBoardFile(std::span<const std::uint8_t> file) {
  if (file.size() < kSizeWordLength)
    throw BoardFileError("the file is " + std::to_string(file.size()) +
                         " bytes, too short for the size word a board file starts with");
  const std::size_t following = wordAt(file.data());
  // The length check above keeps this from wrapping. Past the next two checks the size word equals
  // this number: a 300-byte file must say 298.
  const std::size_t present = file.size() - kSizeWordLength;
  if (following < present)
    throw BoardFileError("the size word " + at(0) + " gives " + std::to_string(following) +
                         " bytes after it, but the file holds " + std::to_string(present));
  if (following > present)
    throw BoardFileError("the file is cut short: it ends " + at(file.size()) + ", and its size word " + at(0) +
                         " gives " + std::to_string(following) + " bytes after it, " +
                         std::to_string(following - present) + " more than there are");
  // Must come before the subtraction below, which would wrap for a shorter file. The least is 208
  // fixed bytes + 18 = 226.
  if (file.size() < kSmallestBoardFile)
    throw BoardFileError("the file is " + std::to_string(file.size()) + " bytes, too short for a board's " +
                         std::to_string(kBoardFixedBytes) + " bytes of fixed blocks and six runs at the least");

  BoardReading board;
  // The tile data is whatever the fixed blocks leave. In a 226-byte file it is 18 bytes from
  // offset 53, the info block starts at 71 and the trailer at 159.
  const std::size_t tileDataLength = file.size() - kBoardFixedBytes;
  const std::size_t infoOffset = kTileDataOffset + tileDataLength;
  const std::size_t trailerOffset = infoOffset + kInfoBlockLength;
  readName(file.subspan(kNameBlockOffset, kNameBlockLength), board);
  readTiles(file.subspan(kTileDataOffset, tileDataLength), board);
  compareFixed(file.subspan(infoOffset, kInfoBlockLength), infoOffset, buildInfoBlock(), 0, "the info block",
               board.warnings);
  readTrailer(file.subspan(trailerOffset, kTrailerBlockLength), trailerOffset, board);
  return board;
}

}  // namespace quarnel
