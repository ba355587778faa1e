// What each subcommand makes of one input file: the bytes of its output and
// the output's extension; the batch names the output and writes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "art/command/batch.h"
#include "art/command/render_art.h"
#include "art/command/windowed_art.h"
#include "art/formats/art_file.h"
#include "art/formats/export_sauce.h"

namespace quarnel {

// The extension of the one output that is no format's of the table of
// formats (which gives the others): a picture's.
inline constexpr std::string_view kPictureExtension = ".png";

// The 80 x 25 window as a screen image file.
FileProduct importJob(const InputFile& input, const SourceOptions& source);

// The whole art of any readable format, at its own size, as ANSI, BIN or
// XBin; iCE colours when the art has them or `options` ask for them.
FileProduct exportJob(const InputFile& input, const SourceOptions& source, ArtFormat format,
                      const ExportOptions& options);

// The window, or the whole art with the window's frame, as a PNG picture.
FileProduct renderJob(const InputFile& input, const SourceOptions& source, const RenderSettings& settings);

struct BoardSettings {
  std::optional<std::string> name;  // UTF-8 from the command line; else the art's own or its file's
  bool noCompression = false;       // else a board file's own setting, else compressed
};
// The window as a board file, as quarnel writes it.
FileProduct boardJob(const InputFile& input, const SourceOptions& source, const BoardSettings& board);

// The info text, for standard output.
FileProduct infoJob(const InputFile& input, const SourceOptions& source);

}  // namespace quarnel
