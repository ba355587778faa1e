// The pausing typist: one key per blocking wait, nothing for a poll.
#include "bench/bench_devices.h"

namespace quarnel::bench {

PausingTypist::PausingTypist(const TerminalDisplay* watched, std::string_view bytes)
    : watched_(watched), bytes_(bytes.begin(), bytes.end()) {}

KeyEvent PausingTypist::next(std::optional<std::chrono::milliseconds> timeout) {
  // A poll finds the typist pausing, so every key is shown on its own.
  if (timeout) return KeyEvent{KeyEvent::Kind::Timeout, {}};
  bytesAtWaits_.push_back(watched_ != nullptr ? watched_->bytesWritten() : 0);
  if (bytes_.empty()) return KeyEvent{KeyEvent::Kind::End, {}};
  const std::uint8_t byte = bytes_.front();
  bytes_.pop_front();
  return KeyEvent{KeyEvent::Kind::Key, Key::character(byte)};
}

}  // namespace quarnel::bench
