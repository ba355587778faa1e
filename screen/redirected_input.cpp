// Reading keys from a file or a pipe on standard input.
#include "screen/redirected_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quarnel {

RedirectedInput::RedirectedInput(int fd, std::function<void()> onInterrupted, int wakeFd)
    : fd_(fd), onInterrupted_(std::move(onInterrupted)), wakeFd_(wakeFd) {}

bool RedirectedInput::waitReadable(std::optional<std::chrono::milliseconds> timeout) {
  for (;;) {
    pollfd entries[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int ready = ::poll(entries, wakeFd_ >= 0 ? 2 : 1, timeout ? static_cast<int>(timeout->count()) : -1);
    if (ready == 0) return false;
    const bool interrupted = (ready < 0 && errno == EINTR) || (ready > 0 && (entries[1].revents & POLLIN));
    if (interrupted && onInterrupted_) onInterrupted_();
    if (ready > 0 && entries[0].revents != 0) return true;
    if (interrupted && timeout) return false;
    if (ready < 0 && errno != EINTR) return true;  // let the read report it
  }
}

bool RedirectedInput::fill(std::optional<std::chrono::milliseconds> timeout) {
  for (;;) {
    if ((timeout || wakeFd_ >= 0) && !waitReadable(timeout)) return false;
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got > 0) {
      start_ = 0;
      end_ = static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) {
      if (onInterrupted_) onInterrupted_();
      continue;
    }
    // End of input, or a read that fails for good: either way no more keys come.
    ended_ = true;
    return true;
  }
}

KeyEvent RedirectedInput::next(std::optional<std::chrono::milliseconds> timeout) {
  if (start_ == end_ && !ended_ && !fill(timeout)) return KeyEvent{KeyEvent::Kind::Timeout, Key{}};
  if (start_ == end_) return KeyEvent{KeyEvent::Kind::End, Key{}};
  const std::uint8_t byte = buffer_[start_++];
  // A line feed on its own ends a line, as this system's text files end
  // lines; after a carriage return it is only the second half of CR LF.
  Key key = Key::character(byte);
  if (byte == 10 && !afterCarriageReturn_) key = Key::lineFeed();
  afterCarriageReturn_ = byte == 13;
  return KeyEvent{KeyEvent::Kind::Key, key};
}

}  // namespace quarnel
