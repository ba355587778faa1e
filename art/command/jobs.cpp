// The subcommands' conversions, from an input file's bytes to an output's.
#include "art/command/jobs.h"

#include "art/formats/export_file.h"
#include "art/command/info_report.h"
#include "art/picture/png_picture.h"
#include "art/formats/format_table.h"
#include "art/formats/write_bsv.h"
#include "art/command/batch_outputs.h"
#include "board/board_file.h"
#include "screen/cp437.h"

namespace quarnel {

FileProduct importJob(const InputFile& input, const SourceOptions& source, const OutputOption& output) {
  WindowedArt art = readWindow(input, source);
  return {outputPathFor(input.path, output, ".bsv"), bsvFile(art.cells), std::move(art.warnings)};
}

FileProduct exportJob(const InputFile& input, ArtFormat format, const ExportOptions& options,
                      const OutputOption& output) {
  // A screen image of any header is taken as the program's loader takes it;
  // what a board would make of its cells does not matter here.
  const ArtImage image = readArt(input.bytes, ArtFormat::bsv, {});
  std::vector<std::string> boardOnly;
  const WindowCells cells = cutWindow(image, {}, boardOnly);
  FileProduct product;
  product.warnings = image.warnings;
  product.bytes = exportFile(cells, format, options, product.warnings);
  product.output = outputPathFor(input.path, output, formatExtension(format));
  return product;
}

FileProduct renderJob(const InputFile& input, const SourceOptions& source, bool nineDotCells,
                      const OutputOption& output) {
  WindowedArt art = readWindow(input, source);
  const PictureOptions picture{nineDotCells, art.image.iceColours};
  return {outputPathFor(input.path, output, ".png"), renderPicture(art.cells, picture), std::move(art.warnings)};
}

FileProduct boardJob(const InputFile& input, const SourceOptions& source, const BoardSettings& board,
                     const OutputOption& output) {
  WindowedArt art = readWindow(input, source);
  ByteString name = cp437::utf8NameToBytes(board.name);
  if (name.size() > static_cast<std::size_t>(kBoardNameMaxLength)) {
    art.warnings.push_back("the board name is cut to its first " + std::to_string(kBoardNameMaxLength) + " bytes");
    name.resize(kBoardNameMaxLength);
  }
  return {outputPathFor(input.path, output, ".brd"), boardFileImage(art.cells, name, board.noCompression),
          std::move(art.warnings)};
}

FileProduct infoJob(const InputFile& input, const SourceOptions& source) {
  const WindowedArt art = readWindow(input, source);
  // What the reader noted is part of the report here, not a warning.
  return {std::string(kStandardOutput), infoText(input.path, art.image, art.warnings), {}};
}

}  // namespace quarnel
