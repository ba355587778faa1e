// Keys from a standard input that is not the terminal: each byte read is the
// key of that code, one at a time, until the input ends. In a UTF-8 locale
// a character of several bytes is the key of its code page 437 code.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "screen/console_device.h"
#include "screen/stream_encoding.h"

namespace quarnel {

class RedirectedInput : public KeySource {
 public:
  // `onInterrupted` runs when a wait is cut short by a signal, or when
  // `wakeFd` (a descriptor that signal handlers make readable) becomes
  // readable; it may throw to end the run. Without it the wait goes on.
  //
  // With StreamEncoding::Utf8, bytes below 128 are keys as they are; a
  // character of two to four bytes is the key of the code it gives when
  // typed at the terminal, or nothing when code page 437 lacks it; a byte
  // that is not part of valid UTF-8 is the key of its own code.
  explicit RedirectedInput(int fd, std::function<void()> onInterrupted = {}, int wakeFd = -1,
                           StreamEncoding encoding = StreamEncoding::Bytes);

  KeyEvent next(std::optional<std::chrono::milliseconds> timeout) override;
  // The bytes of a file or a pipe were not typed ahead: nothing is dropped.
  void discardTypedAhead() override {}
  bool isKeyboard() const override { return false; }

 private:
  // Reads more after the bytes still in the buffer; false on a timeout, and
  // sets ended_ at the end of input.
  bool fill(std::optional<std::chrono::milliseconds> timeout);
  // In UTF-8: the length of the character that starts the buffer, once
  // enough of it is there to tell; 1 for a byte that is a key of its own,
  // 0 while more bytes are needed.
  std::size_t characterLength() const;

  // Waits until the input or the wake descriptor is readable; false on a timeout.
  bool waitReadable(std::optional<std::chrono::milliseconds> timeout);

  int fd_;
  std::function<void()> onInterrupted_;
  int wakeFd_;
  StreamEncoding encoding_;
  std::array<unsigned char, 4096> buffer_{};
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool afterCarriageReturn_ = false;
};

}  // namespace quarnel
