// Printing to a standard output that is not the terminal: the bytes are
// gathered and written to the descriptor in large pieces.
#pragma once

#include <string>
#include <string_view>

#include "screen/console_device.h"

namespace quarnel {

class RedirectedOutput : public ByteSink {
 public:
  explicit RedirectedOutput(int fd) : fd_(fd) {}
  ~RedirectedOutput() override;
  RedirectedOutput(const RedirectedOutput&) = delete;
  RedirectedOutput& operator=(const RedirectedOutput&) = delete;

  void write(std::string_view bytes) override;
  // Writes what is gathered. A failing output is not reported: the run goes
  // on, and the bytes that could not be written are dropped.
  void flush() override;

 private:
  int fd_;
  std::string pending_;
};

}  // namespace quarnel
