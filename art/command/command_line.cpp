// The command line through CLI11: one table of subcommands, each a row of
// its name, what it does, the options it takes and its job; the call runs
// the job of the one given over its files as one batch.
#include "art/command/command_line.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <numeric>

#include "art/command/batch.h"
#include "art/command/batch_outputs.h"
#include "art/command/check_job.h"
#include "art/command/jobs.h"
#include "art/command/printable_text.h"
#include "art/command/show.h"
#include "art/command/watch.h"
#include "art/formats/format_table.h"
#include "art/picture/picture_fonts.h"
#include "core/byte_string.h"
#include "files/standard_streams.h"

namespace quarnel {
namespace {

constexpr int kLargestPlace = 1'000'000;

// "a, b or c".
std::string spokenList(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t at = 0; at < items.size(); ++at) {
    if (at > 0) text += at + 1 == items.size() ? " or " : ", ";
    text += items[at];
  }
  return text;
}

// The extensions of the formats export writes.
std::vector<std::string> writableExtensions() {
  std::vector<std::string> extensions = writableFormatNames();
  for (std::string& name : extensions) name = formatExtension(*formatByName(name));
  return extensions;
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

// Everything a subcommand's options can set; each subcommand has its own.
struct CallOptions {
  std::vector<std::string> files;
  std::string output;
  // Reading art.
  std::string format;
  int row = 1;  // counted from 1, as the editors and every message count them
  int column = 1;
  int width = 0;
  bool tabStops = false;
  bool nulAsBlank = false;
  std::string encoding;
  std::string palette;
  std::string ice;
  std::string window;
  // The subcommands' own.
  std::string exportTo;
  ExportOptions exporting;
  RenderingOptions rendering;
  BoardSettings board;
  ShowSettings show;
  bool watch = false;
  bool lost = false;  // check: something a board would lose was found

  SourceOptions source() const {
    SourceOptions options;
    if (!format.empty()) options.format = formatByName(format);
    if (width > 0) options.read.width = width;
    options.read.tabStops = tabStops;
    options.window.place = {row - 1, column - 1};
    options.window.nulAsBlank = nulAsBlank;
    if (!encoding.empty()) options.read.encoding = encodingByName(encoding);
    options.read.keepPalette = palette == "keep";
    options.flattenIce = ice == "flatten";
    options.autoWindow = window == "auto";
    return options;
  }
};

std::string todaysDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char date[9] = {};
  std::strftime(date, sizeof date, "%Y%m%d", &local);
  return date;
}

// How a subcommand's output is named.
enum class Output {
  beside,     // beside each input, or where -o says
  onRequest,  // only where -o says; standard output holds a report
  report,     // standard output only
};

// What of the art a subcommand reads, and so which reading options it takes.
enum class Reads {
  nothing,   // the options of reading art make no sense
  wholeArt,  // how to read the file: --format, --width and the like
  window,    // those, and where the 80 x 25 window lies and what it makes of cells
};

// One subcommand.
struct Subcommand {
  const char* name;
  const char* description;
  const char* files;  // what its files are, for the help
  Reads reads;
  bool watches;       // takes --watch
  Output output;
  std::string (*outputExtensions)();  // for the help of -o
  void (*addOwnOptions)(CLI::App& command, CallOptions& options);
  FileJob (*job)(CallOptions& options);
  // Its job only reads the file and makes bytes, so that files may be
  // converted on several threads at once, ahead of their writing (render
  // draws through a library of its own, check writes as it goes).
  bool convertsAhead = false;
};

void noOwnOptions(CLI::App&, CallOptions&) {}

const std::array<Subcommand, 7> kSubcommands = {{
    {"import", "art files to 80 x 25 screen images (.bsv)", "the art files", Reads::window, true, Output::beside,
     [] { return formatExtension(ArtFormat::bsv); }, noOwnOptions,
     [](CallOptions& options) -> FileJob {
       return [source = options.source()](const InputFile& input) { return importJob(input, source); };
     }, true},
    {"export", "art files, whole, to ANSI, BIN or XBin for the editors", "the art files", Reads::wholeArt, false,
     Output::beside,
     [] { return spokenList(writableExtensions()); },
     [](CLI::App& command, CallOptions& options) {
       command.add_option("--to", options.exportTo, "the format: ans (ANSI), bin (BIN) or xb (XBin)")
           ->required()
           ->check(CLI::IsMember(writableFormatNames()));
       command.add_option("--title", options.exporting.title, "the SAUCE title (35 bytes at most)");
       command.add_option("--author", options.exporting.author, "the SAUCE author (20 bytes at most)");
       command.add_option("--group", options.exporting.group, "the SAUCE group (20 bytes at most)");
       command.add_flag("--ice", options.exporting.iceColours,
                        "mark the file as iCE colours: bit 7 is a bright background, not blink (art in iCE colours "
                        "stays so without it)");
     },
     [](CallOptions& options) -> FileJob {
       ExportOptions exporting = options.exporting;
       exporting.date = todaysDate();
       return [source = options.source(), format = *formatByName(options.exportTo), exporting](
                  const InputFile& input) { return exportJob(input, source, format, exporting); };
     }, true},
    {"render", "the 80 x 25 window of art files as PNG pictures", "the art files", Reads::window, false,
     Output::beside,
     [] { return std::string(kPictureExtension); },
     [](CLI::App& command, CallOptions& options) { addRendering(command, options.rendering); },
     [](CallOptions& options) -> FileJob {
       return [source = options.source(), settings = options.rendering.settings()](const InputFile& input) {
         return renderJob(input, source, settings);
       };
     }},
    {"board", "art files straight to board files, as quarnel writes them", "the art files", Reads::window, true,
     Output::beside, [] { return formatExtension(ArtFormat::board); },
     [](CLI::App& command, CallOptions& options) {
       command.add_option_function<std::string>(
           "--name", [&options](const std::string& name) { options.board.name = name; },
           "the board's name, 33 bytes at most (default: a board's own, the SAUCE title, or the file's name "
           "without its extension)");
       command.add_flag("--no-compress", options.board.noCompression,
                        "write every tile as a run of its own (-nocompress works too; default: as a board file "
                        "given is written, else compressed)");
     },
     [](CallOptions& options) -> FileJob {
       return [source = options.source(), board = options.board](const InputFile& input) {
         return boardJob(input, source, board);
       };
     }, true},
    {"info", "what art files hold, and what an import would lose", "the art files", Reads::window, false,
     Output::report,
     nullptr, noOwnOptions,
     [](CallOptions& options) -> FileJob {
       return [source = options.source()](const InputFile& input) { return infoJob(input, source); };
     }, true},
    {"check", "what the board made from art files would lose, before it is made", "the art files", Reads::window,
     true,
     Output::onRequest, [] { return std::string(kPictureExtension); }, noOwnOptions,
     [](CallOptions& options) -> FileJob {
       return [source = options.source(), picture = !options.output.empty(), lost = &options.lost](
                  const InputFile& input) { return checkJob(input, source, picture, *lost); };
     }},
    {"show", "art files and boards printed on the terminal in their colours", "the art files or boards",
     Reads::window, false, Output::report, nullptr,
     [](CLI::App& command, CallOptions& options) {
       command.add_flag("--whole", options.show.whole, "the whole art, not the 80 x 25 window");
     },
     [](CallOptions& options) -> FileJob {
       ShowSettings show = options.show;
       show.named = options.files.size() > 1;
       show.mode = showColourMode(::isatty(STDOUT_FILENO) == 1, std::getenv("COLORTERM"), std::getenv("TERM"));
       return [source = options.source(), show](const InputFile& input) { return showJob(input, source, show); };
     }, true},
}};

// Rows and columns count from 1, as the editors show them: 0 is a mistake
// worth naming, not a number out of range; a word that is no number is told
// what the number is.
CLI::Validator countedFromOne(const std::string& option, const std::string& unit) {
  return {[option, unit](std::string& text) -> std::string {
            long value = 0;
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
                !CLI::detail::lexical_cast(text, value))
              return "'" + text + "' is no " + unit + " number: it is the number of the art's " + unit +
                     " at the window's " + (unit == "row" ? "top" : "left") + ", a whole number from 1 to " +
                     std::to_string(kLargestPlace);
            if (value < 1) return unit + "s count from 1: " + option + " 1 is the art's first " + unit;
            if (value > kLargestPlace) return "no art has a " + unit + " " + text;
            return {};
          },
          unit + " number"};
}

// The options of every subcommand that reads art: how to read the file.
void addDecoding(CLI::App& command, CallOptions& options) {
  command.add_option("--format", options.format, "read as this format, whatever the file says")
      ->check(CLI::IsMember(readableFormatNames()));
  command.add_option("--width", options.width, "the art's width in columns, whatever the file says")
      ->check(CLI::Range(1, kMaxArtWidth));
  command.add_flag("--tab-stops", options.tabStops, "ANSI: TAB moves to the next multiple of 8 (default: a glyph)");
  command.add_option("--encoding", options.encoding, "ANSI, PCBoard: the text's encoding (default: UTF-8 when it is)")
      ->check(CLI::IsMember({"cp437", "utf-8"}));
  command.add_option("--palette", options.palette,
                     "a file's own palette: nearest (its colours to the nearest PC colours, the default) or keep "
                     "(its colour numbers)")
      ->check(CLI::IsMember({"nearest", "keep"}));
}

// The options of the subcommands that cut the 80 x 25 window out of the art.
void addWindow(CLI::App& command, CallOptions& options) {
  command.add_option("--row", options.row, "the art's row at the window's top, counted from 1 (default 1)")
      ->check(countedFromOne("--row", "row"));
  command.add_option("--col", options.column, "the art's column at the window's left, counted from 1 (default 1)")
      ->check(countedFromOne("--col", "column"));
  command.add_flag("--nul-as-blank", options.nulAsBlank, "glyph 0 becomes a blank (on a board it is a text element)");
  command.add_option("--ice", options.ice,
                     "flatten: bright backgrounds to complements or the nearest dark ones, so nothing blinks")
      ->check(CLI::IsMember({"flatten"}));
  command.add_option("--window", options.window, "auto: the 80 x 25 window with the most drawn cells")
      ->check(CLI::IsMember({"auto"}));
}

// The options every subcommand takes, before or after its name.
struct CommonOptions {
  bool strict = false;
  bool quiet = false;
};

void addCommon(CLI::App& command, CommonOptions& common) {
  command.add_flag("--strict", common.strict,
                   "make every warning of a loss inside the window an error: nothing is written for such a file");
  command.add_flag("-q,--quiet", common.quiet, "report failures alone: no warnings, no progress, no summary");
}

CLI::App* addSubcommand(CLI::App& app, const Subcommand& subcommand, CallOptions& options, CommonOptions& common) {
  CLI::App* command = app.add_subcommand(subcommand.name, subcommand.description);
  addCommon(*command, common);
  command->add_option("files", options.files, subcommand.files)->required()->type_name("FILE");
  subcommand.addOwnOptions(*command, options);
  if (subcommand.output == Output::beside) {
    command->add_option("-o,--output", options.output,
                        "where the output goes: a file, a folder, or - for standard output "
                        "(default: beside each input, with the extension " +
                            subcommand.outputExtensions() + ")");
  }
  if (subcommand.output == Output::onRequest) {
    command->add_option("-o,--output", options.output,
                        "a PNG picture of the window with every cell the board loses marked: a file or a folder");
  }
  if (subcommand.reads != Reads::nothing) addDecoding(*command, options);
  if (subcommand.reads == Reads::window) addWindow(*command, options);
  if (subcommand.watches)
    command->add_flag("--watch", options.watch,
                      "after the first run, run again each time an input is saved, until Ctrl-C");
  return command;
}

// -o FILE can name one output only; several inputs need a folder. Files
// for programs are not written to a terminal, where they would only be noise.
void checkOutput(const Subcommand& subcommand, const CallOptions& options) {
  if (subcommand.output == Output::onRequest && options.output == kStandardOutput)
    throw CLI::ValidationError("-o", std::string(subcommand.name) +
                                         " writes its report on standard output; name a file or a folder");
  if (subcommand.output != Output::beside || options.output.empty()) return;
  const bool several = options.files.size() > 1;
  if (options.output == kStandardOutput) {
    if (several)
      throw CLI::ValidationError("-o", "- (standard output) takes one output; with several input files name a "
                                       "folder");
    if (::isatty(STDOUT_FILENO) == 1)
      throw CLI::ValidationError("-o", std::string("- would write the ") + subcommand.name +
                                           " output to the terminal; redirect standard output or name a file");
    return;
  }
  std::error_code failure;
  if (several && !options.output.ends_with('/') && !std::filesystem::is_directory(options.output, failure))
    throw CLI::ValidationError("-o", "with several input files -o must name a folder (a name ending in / makes it)");
}

OutputOption outputFor(const Subcommand& subcommand, const CallOptions& options) {
  if (subcommand.output == Output::report || (subcommand.output == Output::onRequest && options.output.empty()))
    return {std::string(kStandardOutput), false};
  return outputOption(options.output);
}

// The names of the subcommands, and the one nearest to a mistyped name.
std::size_t editDistance(const std::string& from, const std::string& to) {
  std::vector<std::size_t> row(to.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= from.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[to.size()];
}

// Refuses a first word that is no subcommand, naming it and the one meant.
void checkSubcommandName(const std::vector<std::string>& reversedArguments) {
  const auto first = std::find_if(reversedArguments.rbegin(), reversedArguments.rend(),
                                  [](const std::string& word) { return !word.starts_with('-'); });
  if (first == reversedArguments.rend()) return;  // CLI11 says what is missing
  const std::string& word = *first;
  std::string nearest;
  std::size_t distance = 3;  // more edits than this are no typing mistake
  for (const Subcommand& subcommand : kSubcommands) {
    if (word == subcommand.name) return;
    const std::size_t edits = editDistance(word, subcommand.name);
    if (edits < distance) {
      distance = edits;
      nearest = subcommand.name;
    }
  }
  std::string message = "no subcommand '" + word + "'";
  if (nearest.empty()) {
    message += "; the subcommands are";
    for (const Subcommand& subcommand : kSubcommands) message += std::string(" ") + subcommand.name;
  } else {
    message += "; did you mean '" + nearest + "'?";
  }
  throw CLI::ValidationError(message);
}

// quarnel's own spelling, in any case, is understood too.
std::vector<std::string> argumentsOf(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = argc - 1; i > 0; --i) {
    std::string argument = argv[i];
    arguments.push_back(foldCase(argument) == "-nocompress" ? "--no-compress" : argument);
  }
  return arguments;  // in reverse, as CLI11 takes them
}

}  // namespace

int runArtCommand(int argc, char** argv, const std::string& version) {
  // Before anything is opened: no output may land on a standard stream's number.
  openClosedStandardStreams();
  failWritesInsteadOfDying();
  CLI::App app{"quarnel-art: brings the files of text-art editors (ANSI, BIN, XBin and rarer formats) to and from "
               "80 x 25 screen images, draws them as PNG pictures and makes board files of them.",
               "quarnel-art"};
  app.set_version_flag("--version", "quarnel-art " + version);
  app.require_subcommand(1, 1);
  app.fallthrough();
  // Usage errors read like the command's other errors.
  // The words of the command line, file names among them, are shown escaped.
  app.failure_message([](const CLI::App* failing, const CLI::Error& failure) {
    const std::string what = failure.what();
    return "quarnel-art: " + printableText(what) + CLI::FailureMessage::simple(failing, failure).substr(what.size());
  });
  CommonOptions common;
  addCommon(app, common);

  std::array<CallOptions, kSubcommands.size()> options;
  std::array<CLI::App*, kSubcommands.size()> commands{};
  for (std::size_t at = 0; at < kSubcommands.size(); ++at)
    commands[at] = addSubcommand(app, kSubcommands[at], options[at], common);

  std::size_t chosen = 0;
  try {
    std::vector<std::string> arguments = argumentsOf(argc, argv);
    checkSubcommandName(arguments);
    app.parse(arguments);
    while (!commands[chosen]->parsed()) ++chosen;  // one was given, or parse raised
    checkOutput(kSubcommands[chosen], options[chosen]);
  } catch (const CLI::ParseError& failure) {
    const int status = app.exit(failure, std::cout, std::cerr);
    return status == 0 ? 0 : kUsageError;
  }
  BatchOptions batch;
  batch.strict = common.strict;
  batch.quiet = common.quiet;
  batch.convertAhead = kSubcommands[chosen].convertsAhead;
  try {
    batch.output = outputFor(kSubcommands[chosen], options[chosen]);
  } catch (const ArtError& failure) {
    std::cerr << "quarnel-art: " << printableText(failure.what()) << std::endl;
    return kSomeFilesFailed;
  }
  CallOptions& call = options[chosen];
  const FileJob job = kSubcommands[chosen].job(call);
  const auto run = [&] {
    call.lost = false;
    const int status = runBatch(call.files, batch, job);
    return call.lost ? kSomeFilesFailed : status;
  };
  return call.watch ? runWatching(call.files, run, batch.quiet) : run();
}

}  // namespace quarnel
