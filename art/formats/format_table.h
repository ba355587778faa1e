// Reading an art file of any known format into an ArtFile.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "art/formats/art_file.h"

namespace quarnel {

// The format from the file's own signature where it has one, else from the
// name's extension, else (a name without an extension) ANSI. Raises
// ArtError for an extension that is no art format's.
ArtFormat detectFormat(std::span<const std::uint8_t> file, std::string_view fileName);

// The format for a name on the command line ("ans", "bin", "xb", "bsv",
// "adf", "idf", "pcb", "tnd"); none for an unknown name.
std::optional<ArtFormat> formatByName(std::string_view name);
std::string_view formatName(ArtFormat format);

// The whole file, SAUCE and all, as `format`. Raises ArtError for input no
// picture could come from.
ArtFile readArt(std::span<const std::uint8_t> file, ArtFormat format, const ReadOptions& options);

}  // namespace quarnel
