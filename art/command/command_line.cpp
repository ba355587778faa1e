// The command line through CLI11. Each subcommand gathers its options, then
// runs its job over the files as one batch.
#include "art/command/command_line.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <ctime>
#include <iostream>

#include "art/command/batch.h"
#include "art/command/jobs.h"
#include "art/formats/format_table.h"
#include "art/command/batch_outputs.h"

namespace quarnel {
namespace {

constexpr int kLargestPlace = 1'000'000;

struct ReadingOptions {
  std::vector<std::string> files;
  std::string output;
  std::string format;
  int row = 0;
  int column = 0;
  int width = 0;
  bool tabStops = false;
  bool nulAsBlank = false;

  SourceOptions source() const {
    SourceOptions options;
    if (!format.empty()) options.format = formatByName(format);
    if (width > 0) options.read.width = width;
    options.read.tabStops = tabStops;
    options.window.place = {row, column};
    options.window.nulAsBlank = nulAsBlank;
    return options;
  }
};

void addFiles(CLI::App& command, std::vector<std::string>& files, const char* what) {
  command.add_option("files", files, what)->required()->type_name("FILE");
}

void addOutput(CLI::App& command, std::string& output, const char* extension) {
  command.add_option("-o,--output", output,
                     std::string("where the output goes: a file, a folder, or - for standard output "
                                 "(default: beside each input, with the extension ") +
                         extension + ")");
}

// The options of every subcommand that reads art.
void addReading(CLI::App& command, ReadingOptions& options) {
  command.add_option("--row", options.row, "the art's row at the window's top (default 0)")
      ->check(CLI::Range(0, kLargestPlace));
  command.add_option("--col", options.column, "the art's column at the window's left (default 0)")
      ->check(CLI::Range(0, kLargestPlace));
  command.add_option("--format", options.format, "read as this format, whatever the file says")
      ->check(CLI::IsMember(readableFormatNames()));
  command.add_option("--width", options.width, "the art's width in columns, whatever the file says")
      ->check(CLI::Range(1, kMaxArtWidth));
  command.add_flag("--tab-stops", options.tabStops, "ANSI: TAB moves to the next multiple of 8 (default: a glyph)");
  command.add_flag("--nul-as-blank", options.nulAsBlank, "glyph 0 becomes a blank (on a board it is a text element)");
}

std::string todaysDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char date[9] = {};
  std::strftime(date, sizeof date, "%Y%m%d", &local);
  return date;
}

// -o FILE can name one output only; several inputs need a folder or "-".
OutputOption checkedOutput(const std::vector<std::string>& files, const std::string& output) {
  OutputOption option = outputOption(output);
  if (files.size() < 2 || output.empty() || output == kStandardOutput || option.folder) return option;
  throw CLI::ValidationError("-o", "with several input files -o must name a folder or - (standard output)");
}

// quarnel's own spelling, in any case, is understood too.
std::vector<std::string> argumentsOf(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = argc - 1; i > 0; --i) {
    std::string argument = argv[i];
    std::string folded = argument;
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    arguments.push_back(folded == "-nocompress" ? "--no-compress" : argument);
  }
  return arguments;  // in reverse, as CLI11 takes them
}

}  // namespace

int runArtCommand(int argc, char** argv, const std::string& version) {
  CLI::App app{"quarnel-art: brings the files of text-art editors (ANSI, BIN, XBin and rarer formats) to and from "
               "80 x 25 screen images, draws them as PNG pictures and makes board files of them.",
               "quarnel-art"};
  app.set_version_flag("--version", "quarnel-art " + version);
  app.require_subcommand(1, 1);
  app.fallthrough();
  // Usage errors read like the command's other errors.
  app.failure_message([](const CLI::App* failing, const CLI::Error& failure) {
    return "quarnel-art: " + CLI::FailureMessage::simple(failing, failure);
  });
  BatchOptions batch;
  app.add_flag("--strict", batch.strict, "make every warning an error: nothing is written for such a file");

  ReadingOptions importing;
  CLI::App* import = app.add_subcommand("import", "art files to 80 x 25 screen images (.bsv)");
  addFiles(*import, importing.files, "the art files");
  addOutput(*import, importing.output, ".bsv");
  addReading(*import, importing);

  std::vector<std::string> images;
  std::string exportTo;
  std::string exportOutput;
  ExportOptions exporting;
  CLI::App* exportCommand = app.add_subcommand("export", "screen images to files the editors open");
  addFiles(*exportCommand, images, "the screen images (.bsv)");
  exportCommand->add_option("--to", exportTo, "the format: ans (ANSI), bin (BIN) or xb (XBin)")
      ->required()
      ->check(CLI::IsMember(writableFormatNames()));
  addOutput(*exportCommand, exportOutput, ".ans, .bin or .xb");
  exportCommand->add_option("--title", exporting.title, "the SAUCE title (35 bytes at most)");
  exportCommand->add_option("--author", exporting.author, "the SAUCE author (20 bytes at most)");
  exportCommand->add_option("--group", exporting.group, "the SAUCE group (20 bytes at most)");
  exportCommand->add_flag("--ice", exporting.iceColours,
                          "mark the file as iCE colours: bit 7 is a bright background, not blink");

  ReadingOptions rendering;
  bool nineDots = false;
  CLI::App* render = app.add_subcommand("render", "the 80 x 25 window of art files as PNG pictures");
  addFiles(*render, rendering.files, "the art files");
  addOutput(*render, rendering.output, ".png");
  addReading(*render, rendering);
  render->add_flag("--nine", nineDots, "9-pixel wide cells, as the PC's text mode draws them (default 8)");

  ReadingOptions boarding;
  BoardSettings board;
  CLI::App* boardCommand = app.add_subcommand("board", "art files straight to board files, as quarnel writes them");
  addFiles(*boardCommand, boarding.files, "the art files");
  boardCommand->add_option("--name", board.name, "the board's name (33 bytes at most)")->required();
  boardCommand->add_flag("--no-compress", board.noCompression,
                         "write every tile as a run of its own (-nocompress works too)");
  addOutput(*boardCommand, boarding.output, ".brd");
  addReading(*boardCommand, boarding);

  ReadingOptions informing;
  CLI::App* info = app.add_subcommand("info", "what art files hold, and what an import would lose");
  addFiles(*info, informing.files, "the art files");
  addReading(*info, informing);

  OutputOption output;
  try {
    app.parse(argumentsOf(argc, argv));
    if (import->parsed()) output = checkedOutput(importing.files, importing.output);
    if (exportCommand->parsed()) output = checkedOutput(images, exportOutput);
    if (render->parsed()) output = checkedOutput(rendering.files, rendering.output);
    if (boardCommand->parsed()) output = checkedOutput(boarding.files, boarding.output);
  } catch (const CLI::ParseError& failure) {
    const int status = app.exit(failure, std::cout, std::cerr);
    return status == 0 ? 0 : kUsageError;
  }

  if (import->parsed()) {
    const SourceOptions source = importing.source();
    return runBatch(importing.files, batch,
                    [&](const InputFile& input) { return importJob(input, source, output); });
  }
  if (exportCommand->parsed()) {
    exporting.date = todaysDate();
    const ArtFormat format = *formatByName(exportTo);
    return runBatch(images, batch,
                    [&](const InputFile& input) { return exportJob(input, format, exporting, output); });
  }
  if (render->parsed()) {
    const SourceOptions source = rendering.source();
    return runBatch(rendering.files, batch,
                    [&](const InputFile& input) { return renderJob(input, source, nineDots, output); });
  }
  if (boardCommand->parsed()) {
    const SourceOptions source = boarding.source();
    return runBatch(boarding.files, batch,
                    [&](const InputFile& input) { return boardJob(input, source, board, output); });
  }
  const SourceOptions source = informing.source();
  return runBatch(informing.files, batch, [&](const InputFile& input) { return infoJob(input, source); });
}

}  // namespace quarnel
