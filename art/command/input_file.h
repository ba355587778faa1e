// Reading an art file whole, refusing what cannot be one: a folder, a pipe,
// a device, a file past the size limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "art/formats/art_file.h"

namespace quarnel {

struct InputFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

// Raises ArtError with the reason when the file cannot be read or is not
// an art file by its kind or size.
InputFile readInputFile(const std::string& path, std::size_t limit = kMaxArtFileBytes);

}  // namespace quarnel
