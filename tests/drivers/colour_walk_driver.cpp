// A stand-in program for the colour change test: takes over the terminal and
// shows frame 0 of the attribute walk; "n" shows frame 1, "q" ends.
#include "core/run_error.h"
#include "screen/terminal/terminal.h"
#include "tests/drivers/colour_walk.h"

namespace quarnel {
namespace {

int run() {
  auto terminal = Terminal::takeOver(0, 1);
  if (!terminal) return 2;
  TextScreen screen = testing::walkPicture(0);
  const CursorView hidden{};
  try {
    for (;;) {
      terminal->display().show(screen, hidden);
      const KeyEvent event = terminal->keys().next(std::nullopt);
      if (event.kind != KeyEvent::Kind::Key || event.key.kind != Key::Kind::Byte) continue;
      if (event.key.byte == 'n') screen = testing::walkPicture(1);
      if (event.key.byte == 'q') {
        terminal->restore();
        return 0;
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

int main() { return quarnel::run(); }
