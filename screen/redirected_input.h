// Keys from a standard input that is not the terminal: each byte read is the
// key of that code, one at a time, until the input ends.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "screen/console_device.h"

namespace quarnel {

class RedirectedInput : public KeySource {
 public:
  // `onInterrupted` runs when a wait is cut short by a signal, or when
  // `wakeFd` (a descriptor that signal handlers make readable) becomes
  // readable; it may throw to end the run. Without it the wait goes on.
  explicit RedirectedInput(int fd, std::function<void()> onInterrupted = {}, int wakeFd = -1);

  KeyEvent next(std::optional<std::chrono::milliseconds> timeout) override;
  // The bytes of a file or a pipe were not typed ahead: nothing is dropped.
  void discardTypedAhead() override {}
  bool isKeyboard() const override { return false; }

 private:
  // Fills the buffer; false on a timeout, and sets ended_ at the end of input.
  bool fill(std::optional<std::chrono::milliseconds> timeout);

  // Waits until the input or the wake descriptor is readable; false on a timeout.
  bool waitReadable(std::optional<std::chrono::milliseconds> timeout);

  int fd_;
  std::function<void()> onInterrupted_;
  int wakeFd_;
  std::array<unsigned char, 4096> buffer_{};
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool afterCarriageReturn_ = false;
};

}  // namespace quarnel
