// Printing to a standard output that is not the terminal: the bytes are
// gathered and written to the descriptor in large pieces.
#pragma once

#include <string>
#include <string_view>

#include "screen/console_device.h"
#include "screen/stream_encoding.h"

namespace quarnel {

class RedirectedOutput : public ByteSink {
 public:
  // With StreamEncoding::Utf8 every byte from 128 to 255 is written as the
  // UTF-8 of its glyph; bytes below 128 go as they are in any encoding.
  explicit RedirectedOutput(int fd, StreamEncoding encoding = StreamEncoding::Bytes)
      : fd_(fd), encoding_(encoding) {}
  ~RedirectedOutput() override;
  RedirectedOutput(const RedirectedOutput&) = delete;
  RedirectedOutput& operator=(const RedirectedOutput&) = delete;

  void write(std::string_view bytes) override;
  // Writes what is gathered. A failing output is not reported: the run goes
  // on, and the bytes that could not be written are dropped.
  void flush() override;

 private:
  int fd_;
  StreamEncoding encoding_;
  std::string pending_;
};

}  // namespace quarnel
