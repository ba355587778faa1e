// The terminal's takeover and hand-back, with the undo list that every
// ending runs.
#include "screen/terminal/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "screen/terminal/colour_palette.h"
#include "screen/terminal/terminal_display.h"
#include "screen/terminal/terminal_keys.h"
#include "screen/terminal/terminal_signals.h"

namespace quarnel {

struct Terminal::SavedModes {
  termios modes{};
};

namespace {

// Raw input and output: every key arrives as its bytes (Ctrl-C, Ctrl-S,
// Ctrl-Q, Ctrl-\, Ctrl-Z and Ctrl-J included) and output goes unchanged.
// A terminal that keys are not read from keeps its signal keys, so that
// Ctrl-C, Ctrl-\ and Ctrl-Z still reach the run as signals.
termios rawFrom(termios modes, bool keysFromTerminal) {
  modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  if (keysFromTerminal) modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

std::unique_ptr<Terminal> Terminal::takeOver(int inFd, int outFd) {
  std::unique_ptr<Terminal> terminal(new Terminal());
  Terminal& t = *terminal;
  t.keysFromTerminal_ = ::isatty(inFd) != 0;

  if (::isatty(outFd)) {
    t.drawFd_ = outFd;
  } else {
    const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (tty >= 0) {
      t.drawFd_ = tty;
      t.undo_.emplace_back([tty] { ::close(tty); });
    } else if (t.keysFromTerminal_) {
      t.drawFd_ = inFd;
    } else {
      return nullptr;
    }
  }
  t.modeFd_ = t.keysFromTerminal_ ? inFd : t.drawFd_;

  t.saved_ = std::make_unique<SavedModes>();
  if (::tcgetattr(t.modeFd_, &t.saved_->modes) != 0) return nullptr;

  terminal_signals::install(t.drawFd_, t.saved_->modes);
  t.undo_.emplace_back([] { terminal_signals::uninstall(); });

  t.setRawMode();
  t.undo_.emplace_back([&t] { ::tcsetattr(t.modeFd_, TCSANOW, &t.saved_->modes); });

  t.display_ = std::make_unique<TerminalDisplay>(t.drawFd_, colourModeFor(std::getenv("COLORTERM"), std::getenv("TERM")));
  t.undo_.emplace_back([&t] { t.display_->leave(); });

  const cc_t erase = t.saved_->modes.c_cc[VERASE];
  const std::uint8_t eraseByte = erase == _POSIX_VDISABLE ? 127 : static_cast<std::uint8_t>(erase);
  TerminalKeys::SignalActions actions;
  actions.resized = [&t] { t.display_->redraw(); };
  actions.suspend = [&t] { t.suspend(); };
  actions.resumed = [&t] { t.resume(); };
  t.keys_ = std::make_unique<TerminalKeys>(inFd, terminal_signals::wakeFd(), eraseByte, std::move(actions));
  // A key typed where the screen cannot be seen would be used blind.
  t.keys_->holdKeysWhile([&t] { return t.display_->showsNotice(); }, [&t] { t.display_->beep(); });
  return terminal;
}

Terminal::~Terminal() { restore(); }

Display& Terminal::display() { return *display_; }
KeySource& Terminal::keys() { return *keys_; }
void Terminal::actOnSignals() { keys_->actOnSignals(); }

void Terminal::setRawMode() {
  const termios raw = rawFrom(saved_->modes, keysFromTerminal_);
  // TCSANOW: keys typed before this moment stay to be read.
  ::tcsetattr(modeFd_, TCSANOW, &raw);
}

void Terminal::restore() {
  while (!undo_.empty()) {
    auto step = std::move(undo_.back());
    undo_.pop_back();
    step();
  }
}

void Terminal::suspend() {
  display_->leave();
  ::tcsetattr(modeFd_, TCSANOW, &saved_->modes);
  // SIGSTOP rather than SIGTSTP: the kernel ignores SIGTSTP for a process
  // group that no shell watches over, and this stop must happen.
  ::raise(SIGSTOP);
  resume();
}

void Terminal::resume() {
  // Whoever had the terminal meanwhile may have changed its modes and screen.
  setRawMode();
  display_->redraw();
}

void Terminal::keepFinalScreen() { display_->keepFinalScreen(); }

int Terminal::pendingSignal() { return terminal_signals::pendingTermination(); }

void Terminal::endBySignal(int signal) { terminal_signals::endBySignal(signal); }

}  // namespace quarnel
