// Writing printed bytes to a file or a pipe on standard output.
#include "screen/redirected_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "screen/cp437.h"

namespace quarnel {

namespace {
constexpr std::size_t kFlushSize = 8192;
}

// Named in full: a destructor never reaches an override anyway.
RedirectedOutput::~RedirectedOutput() { RedirectedOutput::flush(); }

void RedirectedOutput::write(std::string_view bytes) {
  const auto isHigh = [](char byte) { return static_cast<std::uint8_t>(byte) >= 0x80; };
  if (encoding_ == StreamEncoding::Locale && std::any_of(bytes.begin(), bytes.end(), isHigh))
    encoding_ = localeStreamEncoding();
  // Until the locale is asked, every byte is below 128.
  if (encoding_ != StreamEncoding::Utf8) {
    pending_.append(bytes);
  } else {
    for (char byte : bytes) {
      const auto code = static_cast<std::uint8_t>(byte);
      if (code < 0x80)
        pending_.push_back(byte);
      else
        pending_.append(cp437::glyphUtf8(code));
    }
  }
  if (pending_.size() >= kFlushSize) flush();
}

void RedirectedOutput::flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t put = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  pending_.clear();
}

}  // namespace quarnel
