// Reading and cutting in the order every subcommand needs them.
#include "art/command/windowed_art.h"

#include "art/formats/format_table.h"
#include "art/picture/empty_picture.h"

namespace quarnel {

WindowedArt readWindow(const InputFile& input, const SourceOptions& options) {
  // Detected only without --format: a name the detection refuses is read as --format says.
  const ArtFormat format = options.format ? *options.format : detectFormat(input.bytes, input.path);
  WindowedArt art;
  art.image = readArt(input.bytes, format, options.read);
  refuseEmptyPicture(art.image);
  refuseEmptyWindow(art.image, options.window.place);
  art.warnings = art.image.warnings;
  art.cells = cutWindow(art.image, options.window, art.warnings);
  return art;
}

}  // namespace quarnel
