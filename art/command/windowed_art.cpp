// Reading and cutting in the order every subcommand needs them.
#include "art/command/windowed_art.h"

#include "art/formats/format_table.h"

namespace quarnel {

WindowedArt readWindow(const InputFile& input, const SourceOptions& options) {
  const ArtFormat format = options.format.value_or(detectFormat(input.bytes, input.path));
  WindowedArt art;
  art.image = readArt(input.bytes, format, options.read);
  art.warnings = art.image.warnings;
  art.cells = cutWindow(art.image, options.window, art.warnings);
  return art;
}

}  // namespace quarnel
