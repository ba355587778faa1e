// Drawing figures: the real TerminalDisplay drawing into /dev/null, which
// counts every byte it sends.
#include "bench/drawing_figures.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_devices.h"
#include "bench/bench_directory.h"
#include "bench/bench_screens.h"
#include "screen/console.h"
#include "screen/cp437.h"
#include "screen/pc_colours.h"
#include "files/image_listing.h"
#include "screen/terminal/terminal_display.h"

namespace quarnel::bench {
namespace {

struct ModeName {
  ColourMode mode;
  const char* name;
};
constexpr std::array<ModeName, 4> kModes{{
    {ColourMode::TrueColour, "true colour"},
    {ColourMode::Palette256, "256 colours"},
    {ColourMode::Basic16, "16 colours"},
    {ColourMode::Basic8Bold, "8 colours + bold"},
}};

constexpr double kFirstDrawLimit = 1.25;
constexpr double kTypedCharacterLimit = 40;
constexpr double kListingGrowthLimit = 1.1;
constexpr int kShortListing = 1000;
constexpr int kLongListing = 100000;

// A descriptor that swallows what is drawn; the display counts the bytes.
class NullTerminal {
 public:
  NullTerminal() : fd_(::open("/dev/null", O_WRONLY)) {
    if (fd_ < 0) {
      std::perror("/dev/null");
      std::exit(1);
    }
  }
  ~NullTerminal() { ::close(fd_); }
  NullTerminal(const NullTerminal&) = delete;
  NullTerminal& operator=(const NullTerminal&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::size_t digits(int value) { return std::to_string(value).size(); }

// The length of the SGR parameters that name one colour.
std::size_t colourLength(int value, ColourMode mode) {
  switch (mode) {
    case ColourMode::TrueColour: {
      const Rgb rgb = kPcColours[static_cast<std::size_t>(value)];
      return 5 + digits(rgb.red) + 1 + digits(rgb.green) + 1 + digits(rgb.blue);  // "38;2;r;g;b"
    }
    case ColourMode::Palette256:
      return 5 + digits(nearestPaletteEntry(value));  // "38;5;n"
    case ColourMode::Basic16:
    case ColourMode::Basic8Bold:
      return 2;  // "3x", "9x" or "4x"
  }
  return 0;
}

// The parameters that name only what changed from `previous`, or every
// colour when nothing is known (`previous` < 0).
std::size_t changedParametersLength(int previous, int next, ColourMode mode) {
  std::size_t length = 0;
  int named = 0;
  auto name = [&](std::size_t parameter) {
    length += parameter;
    ++named;
  };
  const int foreground = next & 0x0F;
  const int background = (next >> 4) & 0x07;
  const bool blink = (next & 0x80) != 0;
  const bool first = previous < 0;
  // Where bold stands for bright, the colour itself is one of eight.
  const int colours = mode == ColourMode::Basic8Bold ? 0x07 : 0x0F;
  if (first || (previous & colours) != (foreground & colours)) name(colourLength(foreground, mode));
  if (first || ((previous >> 4) & 0x07) != background) name(colourLength(background, mode));
  if (first ? blink : ((previous & 0x80) != 0) != blink) name(blink ? 1 : 2);  // "5" or "25"
  // Bright foregrounds are bold there: "1" on, "22" off.
  const bool bold = foreground >= 8;
  if (mode == ColourMode::Basic8Bold && (first ? bold : ((previous & 0x0F) >= 8) != bold)) name(bold ? 1 : 2);
  return length + static_cast<std::size_t>(named - 1);  // the separators
}

// The shorter of naming what changed and of a reset ("0") that names every
// colour afresh, with ESC [ before and m after.
std::size_t colourChangeLength(int previous, int next, ColourMode mode) {
  const std::size_t changed = changedParametersLength(previous, next, mode);
  const std::size_t reset = 2 + changedParametersLength(-1, next, mode);
  return 2 + std::min(changed, reset) + 1;
}

std::size_t firstDrawBytes(const TextScreen& screen, ColourMode mode) {
  NullTerminal terminal;
  TerminalDisplay display(terminal.fd(), mode);
  display.show(screen, CursorView{});
  return display.bytesWritten();
}

// The most bytes sent for one character typed at the end of a line, each
// typed after a pause so that it is drawn on its own.
std::size_t typedCharacterBytes(ColourMode mode) {
  NullTerminal terminal;
  TerminalDisplay display(terminal.fd(), mode);
  PausingTypist typist(&display, "cave12\r");
  TextScreen screen;
  Console console(screen, display, typist);
  console.clearScreen();
  console.readLine("Enter file name:", true);
  const auto& waits = typist.bytesAtWaits();
  std::size_t most = 0;
  for (std::size_t i = 1; i < waits.size(); ++i) most = std::max(most, waits[i] - waits[i - 1]);
  return most;
}

// Bytes sent to show the screen after listing `count` files, from a screen
// that the terminal already shows cleared.
std::size_t listingBytes(int count) {
  const BenchDirectory& directory = imageNameDirectory(count);
  NullTerminal terminal;
  TerminalDisplay display(terminal.fd(), ColourMode::TrueColour);
  PausingTypist typist(nullptr, "");
  TextScreen screen;
  Console console(screen, display, typist);
  console.clearScreen();
  console.refresh();
  const std::size_t before = display.bytesWritten();
  listMatchingFiles(console, directory.path() + "/*.BSV");
  console.refresh();
  return display.bytesWritten() - before;
}

}  // namespace

std::size_t drawingFloor(const TextScreen& screen, ColourMode mode) {
  std::size_t bytes = 0;
  int previous = -1;
  for (int cell = 0; cell < kScreenCells; ++cell) {
    const int attribute = screen.attribute(cell);
    if (attribute != previous) bytes += colourChangeLength(previous, attribute, mode);
    previous = attribute;
    bytes += cp437::glyphUtf8(screen.glyph(cell)).size();
  }
  return bytes;
}

void addDrawingFigures(ComparisonTable& table) {
  table.section("Drawing: bytes sent to the terminal");
  const std::vector<NamedScreen> screens = {{"noisy", noisyScreen()}, {"typical", typicalScreen()}};
  for (const NamedScreen& named : screens) {
    for (const ModeName& mode : kModes) {
      table.add({"first draw, " + named.name + ", " + mode.name,
                 static_cast<double>(firstDrawBytes(named.screen, mode.mode)), "bytes",
                 "glyphs + colour changes", static_cast<double>(drawingFloor(named.screen, mode.mode)),
                 TargetKind::RatioAtMost, kFirstDrawLimit});
    }
  }
  std::size_t typed = 0;
  for (const ModeName& mode : kModes) typed = std::max(typed, typedCharacterBytes(mode.mode));
  table.add({"one typed character in a line read", static_cast<double>(typed), "bytes", "", 0, TargetKind::Below,
             kTypedCharacterLimit});
  const auto shortListing = static_cast<double>(listingBytes(kShortListing));
  table.add({"listing of 100,000 files", static_cast<double>(listingBytes(kLongListing)), "bytes",
             "listing of 1,000 files", shortListing, TargetKind::RatioAtMost, kListingGrowthLimit});
}

}  // namespace quarnel::bench
