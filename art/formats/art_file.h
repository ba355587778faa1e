// An art file as a reader leaves it: the picture, the format it was read
// as, and the file's SAUCE record.
#pragma once

#include <optional>

#include "art/formats/sauce.h"
#include "art/formats/text_encoding.h"
#include "art/picture/art_image.h"
#include "board/board_reading.h"

namespace quarnel {

enum class ArtFormat { ansi, bin, xbin, bsv, adf, idf, pcboard, tundra, board };

struct ArtFile : ArtImage {
  ArtFormat format = ArtFormat::ansi;
  std::optional<Sauce> sauce;
  std::optional<BoardReading> board;  // what a board file holds, for a board
  std::optional<TextEncoding> encoding;  // the text formats': how the bytes were read
};

// Reading options from the command line.
struct ReadOptions {
  std::optional<int> width = std::nullopt;  // overrides the width a file gives or implies
  bool tabStops = false;     // ANSI: TAB moves to the next multiple of 8
  std::optional<TextEncoding> encoding = std::nullopt;  // ANSI, PCBoard: else found from the bytes
  bool keepPalette = false;  // a file's own palette: keep the colour numbers, not the colours
};

}  // namespace quarnel
