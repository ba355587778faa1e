// One reader per format, each turning a whole file, SAUCE and all, into an
// ArtImage; readArt() picks among them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "art/art_image.h"
#include "art/sauce.h"

namespace quarnel {

ArtImage readAnsi(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtImage readBin(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtImage readXBin(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtImage readScreenImage(std::span<const std::uint8_t> file);
ArtImage readAdf(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtImage readIdf(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtImage readPcboard(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtImage readTundra(std::span<const std::uint8_t> file, const ReadOptions& options);

// Glyph and attribute pairs row after row into `image`, as wide as
// `width`; a part row at the end is filled with blanks.
void placeRawCells(ArtImage& image, std::span<const std::uint8_t> data, int width);

// The width a text format (ANSI, PCBoard) is read at: the command line's,
// else the record's TInfo1 for character data, else 80.
int textWidth(const std::optional<Sauce>& sauce, const ReadOptions& options);

}  // namespace quarnel
