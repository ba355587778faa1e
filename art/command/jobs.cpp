// The subcommands' conversions, from an input file's bytes to an output's.
#include "art/command/jobs.h"

#include "art/command/info_report.h"
#include "art/command/render_art.h"
#include "art/formats/export_file.h"
#include "art/formats/format_table.h"
#include "art/formats/sauce_lettering.h"
#include "art/formats/write_bsv.h"
#include "art/picture/busiest_window.h"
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

FileProduct exportJob(const InputFile& input, ArtFormat format, const ExportOptions& options) {
  // A screen image of any header is taken as the program's loader takes it;
  // what a board would make of its cells does not matter here.
  // A board file is exported as the picture it reads back as.
  const bool board = detectFormat(input.bytes, input.path) == ArtFormat::board;
  const ArtImage image = readArt(input.bytes, board ? ArtFormat::board : ArtFormat::bsv, {});
  std::vector<std::string> boardOnly;
  const WindowCells cells = cutWindow(image, {}, boardOnly);
  FileProduct product;
  product.extension = formatExtension(format);
  product.warnings = image.warnings;
  product.bytes = exportFile(cells, format, options, product.warnings);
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
  ByteString name = cp437::utf8NameToBytes(board.name);
  if (name.size() > static_cast<std::size_t>(kBoardNameMaxLength)) {
    art.warnings.push_back("the board name is cut to its first " + std::to_string(kBoardNameMaxLength) + " bytes");
    name.resize(kBoardNameMaxLength);
  }
  return {std::string(kBoardExtension), boardFileImage(art.cells, name, board.noCompression),
          std::move(art.warnings), std::move(art.notes)};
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
