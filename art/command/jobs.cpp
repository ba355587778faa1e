// The subcommands' conversions, from an input file's bytes to an output's.
#include "art/command/jobs.h"

#include "art/command/board_name.h"
#include "art/command/info_report.h"
#include "art/command/render_art.h"
#include "art/formats/export_file.h"
#include "art/formats/format_table.h"
#include "art/formats/sauce_lettering.h"
#include "art/formats/write_bsv.h"
#include "art/picture/busiest_window.h"
#include "art/picture/empty_picture.h"
#include "board/board_file.h"
#include "screen/cp437.h"

namespace quarnel {
namespace {

// A screen image and a board keep the cells only.
void addLetteringLosses(WindowedArt& art) {
  for (std::string& loss : letteringLosses(art.image)) art.warnings.push_back(std::move(loss));
}

}  // namespace

FileProduct importJob(const InputFile& input, const SourceOptions& source) {
  WindowedArt art = readWindow(input, source);
  addLetteringLosses(art);
  return {formatExtension(ArtFormat::bsv), bsvFile(art.cells), std::move(art.warnings),
          std::move(art.notes)};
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
  // A board's name goes along as the title, so that the board made again
  // from the edited art is named as it was.
  if (image.board && exporting.title.empty()) exporting.title = cp437::bytesToUtf8Name(image.board->name);
  FileProduct product;
  product.extension = formatExtension(format);
  product.warnings = image.warnings;
  product.bytes = exportFile(image, format, exporting, product.warnings);
  return product;
}

FileProduct renderJob(const InputFile& input, const SourceOptions& source, const RenderSettings& settings) {
  WindowedArt art = readWindow(input, source);
  std::string picture = renderArt(art, settings);
  return {std::string(kPictureExtension), std::move(picture), std::move(art.warnings), std::move(art.notes)};
}

FileProduct boardJob(const InputFile& input, const SourceOptions& source, const BoardSettings& board) {
  WindowedArt art = readWindow(input, source);
  addLetteringLosses(art);
  const ByteString name = boardNameFor(board.name, input.path, art.image, art.warnings);
  // A board file made again keeps its own way of coding the tiles.
  const bool noCompression = board.noCompression || (art.image.board && !art.image.board->compressed);
  return {formatExtension(ArtFormat::board), boardFileImage(art.cells, name, noCompression), std::move(art.warnings),
          std::move(art.notes)};
}

FileProduct infoJob(const InputFile& input, const SourceOptions& source) {
  WindowedArt art = readWindow(input, source);
  addLetteringLosses(art);
  // What the reader noted is part of the report here, not a warning; so is
  // the window --window auto took.
  const InfoWindow window{art.place, source.autoWindow, busiestWindow(art.image)};
  return {{}, infoText(input.path, art.image, window, art.warnings), {}};
}

}  // namespace quarnel
