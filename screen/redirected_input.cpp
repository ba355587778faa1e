// Reading keys from a file or a pipe on standard input.
#include "screen/redirected_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "screen/cp437.h"

namespace quarnel {

RedirectedInput::RedirectedInput(int fd, std::function<void()> onInterrupted, int wakeFd, StreamEncoding encoding)
    : fd_(fd), onInterrupted_(std::move(onInterrupted)), wakeFd_(wakeFd), encoding_(encoding) {}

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
    // What is left, at most the start of one character, moves to the front.
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(start_), buffer_.begin() + static_cast<std::ptrdiff_t>(end_),
              buffer_.begin());
    end_ -= start_;
    start_ = 0;
    const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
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

std::size_t RedirectedInput::characterLength() const {
  const std::size_t length = cp437::utf8Length(buffer_[start_]);
  if (length <= 1) return 1;
  const std::size_t present = std::min(length, end_ - start_);
  for (std::size_t i = 1; i < present; ++i)
    if ((buffer_[start_ + i] & 0xC0) != 0x80) return 1;  // cut short: not a character
  if (present < length) return ended_ ? 1 : 0;
  return length;
}

KeyEvent RedirectedInput::next(std::optional<std::chrono::milliseconds> timeout) {
  for (;;) {
    if (start_ == end_ && !ended_ && !fill(timeout)) return KeyEvent{KeyEvent::Kind::Timeout, Key{}};
    if (start_ == end_) return KeyEvent{KeyEvent::Kind::End, Key{}};
    if (buffer_[start_] < 0x80) break;
    if (encoding_ == StreamEncoding::Locale) encoding_ = localeStreamEncoding();
    if (encoding_ == StreamEncoding::Bytes) break;
    const std::size_t length = characterLength();
    if (length == 0) {
      if (!fill(timeout)) return KeyEvent{KeyEvent::Kind::Timeout, Key{}};
      continue;
    }
    if (length == 1) break;
    const auto decoded =
        cp437::decodeUtf8(std::string_view(reinterpret_cast<const char*>(buffer_.data() + start_), length));
    if (!decoded) break;  // an overlong form or a surrogate: its bytes are keys of their own
    start_ += length;
    afterCarriageReturn_ = false;
    if (const auto code = cp437::typedCode(decoded->ch)) return KeyEvent{KeyEvent::Kind::Key, Key::character(*code)};
    // A character that code page 437 lacks gives no key.
  }
  const std::uint8_t byte = buffer_[start_++];
  // A line feed on its own ends a line, as this system's text files end
  // lines; after a carriage return it is only the second half of CR LF.
  Key key = Key::character(byte);
  if (byte == 10 && !afterCarriageReturn_) key = Key::lineFeed();
  afterCarriageReturn_ = byte == 13;
  return KeyEvent{KeyEvent::Kind::Key, key};
}

}  // namespace quarnel
