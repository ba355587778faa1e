// One reader per format, each turning a whole file, SAUCE and all, into an
// ArtFile; the table of formats picks among them.
#pragma once

#include <cstdint>
#include <span>

#include "art/formats/art_file.h"

namespace quarnel {

ArtFile readAnsi(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readBin(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readXBin(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readBsv(std::span<const std::uint8_t> file);
ArtFile readAdf(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readIdf(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readPcboard(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readTundra(std::span<const std::uint8_t> file, const ReadOptions& options);
ArtFile readBoard(std::span<const std::uint8_t> file);

}  // namespace quarnel
