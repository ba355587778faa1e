// Byte strings as the board file is built from them: any bytes 0-255, at
// most 32,767 of them, with 16-bit numbers stored low byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

using ByteString = std::string;

inline constexpr std::size_t kByteStringMaxLength = 32767;

inline char byteChar(std::uint8_t value) { return static_cast<char>(value); }

// Appends a 16-bit number as two bytes, low byte first.
inline void appendWord(ByteString& to, std::uint16_t value) {
  to.push_back(byteChar(static_cast<std::uint8_t>(value & 0xFF)));
  to.push_back(byteChar(static_cast<std::uint8_t>(value >> 8)));
}

// The program's one case fold: A-Z taken as a-z, every other byte as it is.
// Names compare through it, and the option and the typed file name are read
// through it; code page 437's own letters above 127 keep their case.
constexpr unsigned char foldByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

inline ByteString foldCase(std::string_view bytes) {
  ByteString folded(bytes);
  for (char& byte : folded) byte = static_cast<char>(foldByte(byte));
  return folded;
}

}  // namespace quarnel
