// Readers still to come: each refuses its file for now.
#include "art/art_readers.h"

namespace quarnel {

ArtImage readAdf(std::span<const std::uint8_t>, const ReadOptions&) { throw ArtError("ADF is not read yet"); }
ArtImage readIdf(std::span<const std::uint8_t>, const ReadOptions&) { throw ArtError("IDF is not read yet"); }
ArtImage readPcboard(std::span<const std::uint8_t>, const ReadOptions&) { throw ArtError("PCBoard is not read yet"); }
ArtImage readTundra(std::span<const std::uint8_t>, const ReadOptions&) { throw ArtError("TundraDraw is not read yet"); }

}  // namespace quarnel
