// The name a board made by quarnel-art gets: the one the command line gives,
// else the name the art already carries, else its file's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "art/formats/art_file.h"
#include "core/byte_string.h"

namespace quarnel {

// The name for the board made from `image`, read from the file `path`:
// `given` (UTF-8 from --name) when there is one; else a board file's own
// name, the SAUCE title, or the file's stem (the name without its last
// extension), in that order. Code page 437 bytes cut to the 33 a board
// holds; a line in `warnings` for a cut and for characters the code page
// lacks.
ByteString boardNameFor(const std::optional<std::string>& given, const std::string& path, const ArtFile& image,
                        std::vector<std::string>& warnings);

}  // namespace quarnel
