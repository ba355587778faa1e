// The formats an art file can be in, each once: its names, the extensions
// that stand for it, how its files are recognised, its reader and, for the
// formats that are written, its writer. Detecting, naming, reading and the
// command line's lists of formats all read the one table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "art/formats/art_file.h"
#include "art/formats/export_sauce.h"
#include "art/picture/window.h"

namespace quarnel {

// The format from the file's own signature where it has one, else from the
// name's extension, else (a name without an extension) ANSI. Raises
// ArtError for an extension that is no art format's.
ArtFormat detectFormat(std::span<const std::uint8_t> file, std::string_view fileName);

// The format for a name on the command line ("ans", "bin", "xb", "bsv",
// "adf", "idf", "pcb", "tnd", or an alias such as "ansi"), in any case;
// none for an unknown name.
std::optional<ArtFormat> formatByName(std::string_view name);
std::string_view formatName(ArtFormat format);

// The names of the formats that are read, and of those that are written,
// in the table's order.
std::vector<std::string> readableFormatNames();
std::vector<std::string> writableFormatNames();

// The extension of a file in `format`, with its dot (".ans").
std::string formatExtension(ArtFormat format);

// The content of a file in `format` made from the picture (SAUCE comes
// after it), with a line in `warnings` for each way it differs from the
// cells; null for a format that is only read.
using FormatWriter = std::string (*)(const ArtImage& image, const ExportOptions& options,
                                     std::vector<std::string>& warnings);
FormatWriter formatWriter(ArtFormat format);

// Whether a file of `format` gives its width itself (an XBin's header, a
// screen image's or a board's 80 columns), which --width cannot change.
bool givesOwnWidth(ArtFormat format);

// The whole file, SAUCE and all, as `format`. Raises ArtError for input no
// picture could come from.
ArtFile readArt(std::span<const std::uint8_t> file, ArtFormat format, const ReadOptions& options);

}  // namespace quarnel
