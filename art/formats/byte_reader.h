// Reading numbers and blocks out of a file's bytes for the binary formats,
// every read checked against the file's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "art/formats/art_file.h"
#include "core/byte_string.h"

namespace quarnel {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t left() const { return bytes_.size() - at_; }
  bool atEnd() const { return at_ >= bytes_.size(); }

  // The next `count` bytes; `what` names them ("the header", "the
  // palette") in the error when the file ends first.
  std::span<const std::uint8_t> take(std::size_t count, const char* what) {
    if (count > left())
      throw ArtError(std::string(what) + " is cut short: " + std::to_string(count) + " bytes needed, " +
                     std::to_string(left()) + " left in the file");
    const auto piece = bytes_.subspan(at_, count);
    at_ += count;
    return piece;
  }
  std::uint8_t byte(const char* what) { return take(1, what)[0]; }
  std::uint16_t word(const char* what) { return wordAt(take(2, what).data()); }
  std::uint32_t bigEndianLong(const char* what) {
    const auto piece = take(4, what);
    return (std::uint32_t{piece[0]} << 24) | (std::uint32_t{piece[1]} << 16) | (std::uint32_t{piece[2]} << 8) |
           piece[3];
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace quarnel
