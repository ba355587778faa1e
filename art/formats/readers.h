// One reader per format, each turning a whole file, SAUCE and all, into an
// ArtFile; readArt() picks among them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "art/formats/art_file.h"
#include "art/formats/sauce.h"

namespace quarnel {

ArtFile readAnsi(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readBin(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readXBin(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readScreenImage(std::span<const std::uint8_t> file);
ArtFile readAdf(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readIdf(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readPcboard(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readTundra(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readBoard(std::span<const std::uint8_t> file);

// Glyph and attribute pairs row after row into `image`, as wide as
// `width`; a part row at the end is filled with blanks.
void placeRawCells(ArtImage& image, std::span<const std::uint8_t> data, int width);

// The width a text format (ANSI, PCBoard) is read at: the command line's,
// else the record's TInfo1 for character data, else 80.
int textWidth(const std::optional<Sauce>& sauce, const ReadOptions& options);

}  // namespace quarnel
