// Byte strings as the board file is built from them: any bytes 0-255, at
// most 32,767 of them, with 16-bit numbers stored low byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quarnel {

using ByteString = std::string;

inline constexpr std::size_t kByteStringMaxLength = 32767;

inline char byteChar(std::uint8_t value) { return static_cast<char>(value); }

// Appends a 16-bit number as two bytes, low byte first.
inline void appendWord(ByteString& to, std::uint16_t value) {
  to.push_back(byteChar(static_cast<std::uint8_t>(value & 0xFF)));
  to.push_back(byteChar(static_cast<std::uint8_t>(value >> 8)));
}

}  // namespace quarnel
