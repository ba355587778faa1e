// The key wait on a terminal: poll() on the terminal and the signal pipe,
// with the decoder's own deadline for a lone Esc.
#include "screen/terminal/terminal_keys.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "core/run_error.h"
#include "screen/terminal/terminal_signals.h"

namespace quarnel {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

TerminalKeys::TerminalKeys(int fd, int wakeFd, std::uint8_t eraseByte, SignalActions actions)
    : fd_(fd), wakeFd_(wakeFd), decoder_(eraseByte), actions_(std::move(actions)) {}

void TerminalKeys::holdKeysWhile(std::function<bool()> held, std::function<void()> refused) {
  held_ = std::move(held);
  refused_ = std::move(refused);
}

bool TerminalKeys::usable(const Key& key) const {
  if (!held_ || !held_()) return true;
  const bool interrupt = key == Key::character(3) || (key.kind == Key::Kind::Named && key.name == KeyName::Break);
  if (interrupt) throw QuietEnd{SIGINT};
  if (refused_) refused_();
  return false;
}

void TerminalKeys::actOnSignals() {
  const terminal_signals::Pending pending = terminal_signals::take();
  if (pending.terminate != 0) throw QuietEnd{pending.terminate};
  if (pending.stop && actions_.suspend) {
    actions_.suspend();
    // The SIGCONT that woke us is part of the same stop.
    terminal_signals::take();
    return;
  }
  if (pending.resumed && actions_.resumed) {
    actions_.resumed();
    return;
  }
  if (pending.resized && actions_.resized) actions_.resized();
}

void TerminalKeys::readAvailable() {
  char buffer[4096];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), Clock::now());
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input or EIO: the terminal has gone, as when its window closes.
  throw QuietEnd{SIGHUP};
}

KeyEvent TerminalKeys::next(std::optional<std::chrono::milliseconds> timeout) {
  const auto start = Clock::now();
  bool polled = false;
  for (;;) {
    actOnSignals();
    const auto now = Clock::now();
    if (auto key = decoder_.take(now)) {
      if (usable(*key)) return {KeyEvent::Kind::Key, *key};
      continue;
    }

    std::optional<std::chrono::milliseconds> wait = decoder_.pendingWait(now);
    if (timeout) {
      const auto left = std::max(std::chrono::ceil<std::chrono::milliseconds>(start + *timeout - now),
                                 std::chrono::milliseconds{0});
      // Look at the terminal at least once, so that a zero timeout still
      // takes keys that are already there.
      if (left.count() == 0 && polled) return {KeyEvent::Kind::Timeout, {}};
      if (!wait || left < *wait) wait = left;
    }

    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int ready = ::poll(fds, wakeFd_ >= 0 ? 2 : 1, wait ? static_cast<int>(wait->count()) : -1);
    polled = true;
    if (ready < 0) continue;  // EINTR: a signal; the loop looks at it
    if (fds[0].revents != 0) readAvailable();
  }
}

void TerminalKeys::discardTypedAhead() {
  ::tcflush(fd_, TCIFLUSH);
  decoder_.clear();
}

}  // namespace quarnel
