// A stand-in program for the terminal tests: takes over the terminal, shows
// a test picture, and reports each key it reads on the bottom row. Some
// keys are commands: u/b/h show the cursor as an underline or a block or
// hide it, x changes one cell, q ends, a crashes.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/run_error.h"
#include "screen/terminal/terminal.h"
#include "screen/text_screen.h"

namespace quarnel {
namespace {

void writeText(TextScreen& screen, int row, const std::string& text) {
  for (int x = 0; x < kScreenColumns; ++x) {
    const auto at = static_cast<std::size_t>(x);
    screen.setCell(TextScreen::cellAt(x, row), at < text.size() ? static_cast<std::uint8_t>(text[at]) : 32,
                   kLightGreyOnBlack);
  }
}

// Rows 0-3: the 256 glyphs in order. Rows 5-8: a block in each of the 256
// attributes. Row 10: ESC bytes; row 11: the other control codes.
TextScreen testPicture() {
  TextScreen screen;
  for (int g = 0; g < 256; ++g) screen.setCell(g, static_cast<std::uint8_t>(g), kLightGreyOnBlack);
  for (int a = 0; a < 256; ++a) screen.setCell(5 * kScreenColumns + a, 'X', static_cast<std::uint8_t>(a));
  for (int x = 0; x < kScreenColumns; ++x) screen.setCell(TextScreen::cellAt(x, 10), 27, 0x1E);
  const std::string controls = "\x07\x08\x09\x0a\x0b\x0c\x0d\x9b\x7f";
  for (std::size_t i = 0; i < controls.size(); ++i)
    screen.setCell(TextScreen::cellAt(static_cast<int>(i), 11), static_cast<std::uint8_t>(controls[i]), 0x1E);
  screen.setCell(TextScreen::cellAt(0, 15), 'A', kLightGreyOnBlack);
  return screen;
}

std::string describe(const Key& key) {
  switch (key.kind) {
    case Key::Kind::Byte: return "byte " + std::to_string(key.byte);
    case Key::Kind::Named: return "named " + std::to_string(int(key.name)) + " mods " + std::to_string(key.mods);
    case Key::Kind::Alt: return std::string("alt ") + char(key.byte);
    case Key::Kind::LineFeed: return "line feed";
    case Key::Kind::Unmappable: return "unmappable";
  }
  return "?";
}

// With "typeahead", waits in cooked mode until a typed line is there, so the
// test can show that keys typed before the takeover are kept.
void waitForTypedLine() {
  std::fputs("waiting for a line\r\n", stdout);
  std::fflush(stdout);
  int available = 0;
  while (::ioctl(0, FIONREAD, &available) == 0 && available == 0) ::usleep(5000);
}

int run(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "typeahead") == 0) waitForTypedLine();
  auto terminal = Terminal::takeOver(0, 1);
  if (!terminal) return 2;
  TextScreen screen = testPicture();
  CursorView cursor{false, 12, 5, CursorShape::Underline};
  int count = 0;
  try {
    for (;;) {
      terminal->display().show(screen, cursor);
      const KeyEvent event = terminal->keys().next(std::nullopt);
      if (event.kind != KeyEvent::Kind::Key) continue;
      const Key key = event.key;
      writeText(screen, 24, "keys " + std::to_string(++count) + ": " + describe(key));
      if (key.kind != Key::Kind::Byte) continue;
      switch (key.byte) {
        case 'u': cursor = {true, 12, 5, CursorShape::Underline}; break;
        case 'b': cursor = {true, 12, 6, CursorShape::Block}; break;
        case 'h': cursor.visible = false; break;
        case 'x': {
          const int cell = TextScreen::cellAt(0, 15);
          screen.setCell(cell, static_cast<std::uint8_t>(screen.glyph(cell) + 1), kLightGreyOnBlack);
          break;
        }
        case 'a': std::abort();
        case 'q':
          terminal->display().show(screen, cursor);
          terminal->restore();
          return 0;
        default: break;
      }
    }
  } catch (const QuietEnd& end) {
    terminal->restore();
    if (end.signal != 0) Terminal::endBySignal(end.signal);
    return 0;
  }
}

}  // namespace
}  // namespace quarnel

int main(int argc, char** argv) { return quarnel::run(argc, argv); }
