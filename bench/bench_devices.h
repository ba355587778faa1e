// Stand-in devices for running the console inside the benchmarks: a display
// that shows nothing, and keys typed from a list by a person who pauses
// after each one, noting how many bytes a display had sent at every wait.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

#include "screen/console_device.h"
#include "screen/terminal/terminal_display.h"

namespace quarnel::bench {

class NoDisplay final : public Display {
 public:
  void show(const TextScreen&, const CursorView&) override {}
  void beep() override {}
};

class PausingTypist final : public KeySource {
 public:
  // `watched` is the display whose byte count is noted at every wait.
  PausingTypist(const TerminalDisplay* watched, std::string_view bytes);

  KeyEvent next(std::optional<std::chrono::milliseconds> timeout) override;
  void discardTypedAhead() override {}
  bool isKeyboard() const override { return true; }

  // The display's byte count at each blocking wait, in order.
  const std::vector<std::size_t>& bytesAtWaits() const { return bytesAtWaits_; }

 private:
  const TerminalDisplay* watched_;
  std::deque<std::uint8_t> bytes_;
  std::vector<std::size_t> bytesAtWaits_;
};

}  // namespace quarnel::bench
