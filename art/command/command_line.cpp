// The command line through CLI11. Each subcommand gathers its options, then
// runs its job over the files as one batch.
#include "art/command/command_line.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "art/command/batch.h"
#include "art/command/jobs.h"
#include "art/formats/format_table.h"
#include "art/command/batch_outputs.h"
#include "art/command/check_job.h"
#include "art/command/show.h"
#include "art/command/watch.h"
#include "art/picture/picture_fonts.h"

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
  std::string encoding;
  std::string palette;
  std::string ice;
  std::string window;

  SourceOptions source() const {
    SourceOptions options;
    if (!format.empty()) options.format = formatByName(format);
    if (width > 0) options.read.width = width;
    options.read.tabStops = tabStops;
    options.window.place = {row, column};
    options.window.nulAsBlank = nulAsBlank;
    if (!encoding.empty()) options.read.encoding = encodingByName(encoding);
    options.read.keepPalette = palette == "keep";
    options.flattenIce = ice == "flatten";
    options.autoWindow = window == "auto";
    return options;
  }
};

const std::vector<std::string> kReadableFormats = {"ans", "bin", "xb", "bsv", "adf", "idf", "pcb", "tnd", "brd"};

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
      ->check(CLI::IsMember(kReadableFormats));
  command.add_option("--width", options.width, "the art's width in columns, whatever the file says")
      ->check(CLI::Range(1, kMaxArtWidth));
  command.add_flag("--tab-stops", options.tabStops, "ANSI: TAB moves to the next multiple of 8 (default: a glyph)");
  command.add_flag("--nul-as-blank", options.nulAsBlank, "glyph 0 becomes a blank (on a board it is a text element)");
  command.add_option("--encoding", options.encoding, "ANSI, PCBoard: the text's encoding (default: UTF-8 when it is)")
      ->check(CLI::IsMember({"cp437", "utf-8"}));
  command.add_option("--palette", options.palette,
                     "a file's own palette: nearest (its colours to the nearest PC colours, the default) or keep "
                     "(its colour numbers)")
      ->check(CLI::IsMember({"nearest", "keep"}));
  command.add_option("--ice", options.ice,
                     "flatten: bright backgrounds to complements or the nearest dark ones, so nothing blinks")
      ->check(CLI::IsMember({"flatten"}));
  command.add_option("--window", options.window, "auto: the 80 x 25 window with the most drawn cells")
      ->check(CLI::IsMember({"auto"}));
}

// render's own options: the font and the letter spacing, which override
// the file's SAUCE record, and the whole art.
struct RenderingOptions {
  std::optional<bool> nine;
  std::string font;
  bool whole = false;

  RenderSettings settings() const {
    RenderSettings settings;
    settings.nineDotCells = nine;
    if (!font.empty()) settings.font = *findPictureFont(font);
    settings.whole = whole;
    return settings;
  }
};

void addRendering(CLI::App& command, RenderingOptions& options) {
  CLI::Option* nine = command.add_flag_callback(
      "--nine", [&options] { options.nine = true; },
      "9-pixel wide cells, as the PC's text mode draws them (default: as the file's SAUCE record says, else 8)");
  command.add_flag_callback("--no-nine", [&options] { options.nine = false; }, "8-pixel wide cells, whatever the file says")
      ->excludes(nine);
  command
      .add_option("--font", options.font,
                  "the font to draw in, by its SAUCE name such as \"IBM VGA 850\" or \"Amiga Topaz 2\" "
                  "(default: the file's SAUCE font, else \"IBM VGA\")")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [](const std::string& name) {
            return findPictureFont(name) != nullptr ? std::string()
                                                    : "no font \"" + name + "\"; the fonts are " + pictureFontNames();
          },
          "", "font"));
  command.add_flag("--whole", options.whole, "the whole art with the window's frame drawn on it, not only the window");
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
  // Import, board and check can run again each time an input is saved.
  bool watch = false;
  const char* watchHelp = "after the first run, run again each time an input is saved, until Ctrl-C";
  auto watching = [&](const std::vector<std::string>& files, const std::function<int()>& run) {
    return watch ? runWatching(files, run) : run();
  };

  ReadingOptions importing;
  CLI::App* import = app.add_subcommand("import", "art files to 80 x 25 screen images (.bsv)");
  addFiles(*import, importing.files, "the art files");
  addOutput(*import, importing.output, ".bsv");
  addReading(*import, importing);
  import->add_flag("--watch", watch, watchHelp);

  std::vector<std::string> images;
  std::string exportTo;
  std::string exportOutput;
  ExportOptions exporting;
  CLI::App* exportCommand = app.add_subcommand("export", "screen images to files the editors open");
  addFiles(*exportCommand, images, "the screen images (.bsv)");
  exportCommand->add_option("--to", exportTo, "the format: ans (ANSI), bin (BIN) or xb (XBin)")
      ->required()
      ->check(CLI::IsMember({"ans", "bin", "xb"}));
  addOutput(*exportCommand, exportOutput, ".ans, .bin or .xb");
  exportCommand->add_option("--title", exporting.title, "the SAUCE title (35 bytes at most)");
  exportCommand->add_option("--author", exporting.author, "the SAUCE author (20 bytes at most)");
  exportCommand->add_option("--group", exporting.group, "the SAUCE group (20 bytes at most)");
  exportCommand->add_flag("--ice", exporting.iceColours,
                          "mark the file as iCE colours: bit 7 is a bright background, not blink");

  ReadingOptions rendering;
  RenderingOptions drawing;
  CLI::App* render = app.add_subcommand("render", "the 80 x 25 window of art files as PNG pictures");
  addFiles(*render, rendering.files, "the art files");
  addOutput(*render, rendering.output, ".png");
  addReading(*render, rendering);
  addRendering(*render, drawing);

  ReadingOptions boarding;
  BoardSettings board;
  CLI::App* boardCommand = app.add_subcommand("board", "art files straight to board files, as quarnel writes them");
  addFiles(*boardCommand, boarding.files, "the art files");
  boardCommand->add_option("--name", board.name, "the board's name (33 bytes at most)")->required();
  boardCommand->add_flag("--no-compress", board.noCompression,
                         "write every tile as a run of its own (-nocompress works too)");
  addOutput(*boardCommand, boarding.output, ".brd");
  addReading(*boardCommand, boarding);
  boardCommand->add_flag("--watch", watch, watchHelp);

  ReadingOptions informing;
  CLI::App* info = app.add_subcommand("info", "what art files hold, and what an import would lose");
  addFiles(*info, informing.files, "the art files");
  addReading(*info, informing);

  ReadingOptions checking;
  CLI::App* check = app.add_subcommand("check", "what the board made from art files would lose, before it is made");
  addFiles(*check, checking.files, "the art files");
  check->add_option("-o,--output", checking.output,
                    "a PNG picture of the window with every cell the board loses marked: a file or a folder");
  addReading(*check, checking);
  check->add_flag("--watch", watch, watchHelp);

  ReadingOptions showing;
  ShowSettings show;
  CLI::App* showCommand = app.add_subcommand("show", "art files and boards printed on the terminal in their colours");
  addFiles(*showCommand, showing.files, "the art files or boards");
  addReading(*showCommand, showing);
  showCommand->add_flag("--whole", show.whole, "the whole art, not the 80 x 25 window");

  OutputOption output;
  try {
    app.parse(argumentsOf(argc, argv));
    if (import->parsed()) output = checkedOutput(importing.files, importing.output);
    if (exportCommand->parsed()) output = checkedOutput(images, exportOutput);
    if (render->parsed()) output = checkedOutput(rendering.files, rendering.output);
    if (boardCommand->parsed()) output = checkedOutput(boarding.files, boarding.output);
    if (check->parsed()) {
      if (checking.output == kStandardOutput)
        throw CLI::ValidationError("-o", "check writes its report on standard output; name a file or a folder");
      output = checkedOutput(checking.files, checking.output);
    }
  } catch (const CLI::ParseError& failure) {
    const int status = app.exit(failure, std::cout, std::cerr);
    return status == 0 ? 0 : kUsageError;
  }

  if (import->parsed()) {
    const SourceOptions source = importing.source();
    return watching(importing.files, [&] {
      return runBatch(importing.files, batch, [&](const InputFile& input) { return importJob(input, source, output); });
    });
  }
  if (exportCommand->parsed()) {
    exporting.date = todaysDate();
    const ArtFormat format = *formatByName(exportTo);
    return runBatch(images, batch,
                    [&](const InputFile& input) { return exportJob(input, format, exporting, output); });
  }
  if (render->parsed()) {
    const SourceOptions source = rendering.source();
    const RenderSettings settings = drawing.settings();
    return runBatch(rendering.files, batch,
                    [&](const InputFile& input) { return renderJob(input, source, settings, output); });
  }
  if (boardCommand->parsed()) {
    const SourceOptions source = boarding.source();
    return watching(boarding.files, [&] {
      return runBatch(boarding.files, batch,
                      [&](const InputFile& input) { return boardJob(input, source, board, output); });
    });
  }
  if (check->parsed()) {
    const SourceOptions source = checking.source();
    return watching(checking.files, [&] {
      bool lost = false;
      const int status = runBatch(checking.files, batch,
                                  [&](const InputFile& input) { return checkJob(input, source, output, lost); });
      return status != 0 || lost ? kSomeFilesFailed : 0;
    });
  }
  if (showCommand->parsed()) {
    const SourceOptions source = showing.source();
    show.named = showing.files.size() > 1;
    show.mode = showColourMode(::isatty(STDOUT_FILENO) == 1, std::getenv("COLORTERM"), std::getenv("TERM"));
    return runBatch(showing.files, batch, [&](const InputFile& input) { return showJob(input, source, show); });
  }
  const SourceOptions source = informing.source();
  return runBatch(informing.files, batch, [&](const InputFile& input) { return infoJob(input, source); });
}

}  // namespace quarnel
