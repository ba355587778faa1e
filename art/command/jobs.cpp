// The subcommands' conversions, from an input file's bytes to an output's.
#include "art/command/jobs.h"

#include "art/command/board_name.h"
#include "art/command/info_report.h"
#include "art/formats/export_file.h"
#include "art/formats/format_table.h"
#include "art/picture/empty_picture.h"
#include "art/picture/png_picture.h"
#include "board/board_file.h"

namespace quarnel {

std::string formatExtension(ArtFormat format) { return "." + std::string(formatName(format)); }

FileProduct importJob(const InputFile& input, const SourceOptions& source) {
  WindowedArt art = readWindow(input, source);
  return {formatExtension(ArtFormat::bsv), screenImageFile(art.cells), std::move(art.warnings)};
}

FileProduct exportJob(const InputFile& input, const SourceOptions& source, ArtFormat format,
                      const ExportOptions& options) {
  // The whole art, at its own size: a screen image is its 80 x 25 screen,
  // a board file the picture it reads back as.
  const ArtFormat from = source.format ? *source.format : detectFormat(input.bytes, input.path);
  const ArtFile image = readArt(input.bytes, from, source.read);
  refuseEmptyPicture(image);
  ExportOptions exporting = options;
  // Art in iCE colours stays so: its bright backgrounds do not become blink.
  exporting.iceColours = options.iceColours || image.iceColours;
  FileProduct product;
  product.extension = formatExtension(format);
  product.warnings = image.warnings;
  product.bytes = exportFile(image, format, exporting, product.warnings);
  return product;
}

FileProduct renderJob(const InputFile& input, const SourceOptions& source, bool nineDotCells) {
  WindowedArt art = readWindow(input, source);
  const PictureOptions picture{nineDotCells, art.image.iceColours};
  return {std::string(kPictureExtension), renderPicture(art.cells, picture), std::move(art.warnings)};
}

FileProduct boardJob(const InputFile& input, const SourceOptions& source, const BoardSettings& board) {
  WindowedArt art = readWindow(input, source);
  const ByteString name = boardNameFor(board.name, input.path, art.image, art.warnings);
  // A board file made again keeps its own way of coding the tiles.
  const bool noCompression = board.noCompression || (art.image.board && !art.image.board->compressed);
  return {std::string(kBoardExtension), boardFileImage(art.cells, name, noCompression), std::move(art.warnings)};
}

FileProduct infoJob(const InputFile& input, const SourceOptions& source) {
  const WindowedArt art = readWindow(input, source);
  // What the reader noted is part of the report here, not a warning.
  return {{}, infoText(input.path, art.image, art.warnings), {}};
}

}  // namespace quarnel
