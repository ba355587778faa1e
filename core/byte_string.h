// Byte strings as the files are built from them: any bytes 0-255 (a board
// string holds at most 32,767 of them), numbers stored low byte first, and
// the program's one case fold.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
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

// Appends a 32-bit number as four bytes, low byte first.
inline void appendLong(ByteString& to, std::uint32_t value) {
  appendWord(to, static_cast<std::uint16_t>(value & 0xFFFF));
  appendWord(to, static_cast<std::uint16_t>(value >> 16));
}

// The 16-bit number stored low byte first at `bytes`.
constexpr std::uint16_t wordAt(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// The 32-bit number stored low byte first at `bytes`.
constexpr std::uint32_t longAt(const std::uint8_t* bytes) {
  return wordAt(bytes) | (std::uint32_t{wordAt(bytes + 2)} << 16);
}

// Whether `bytes` begin with the bytes of `prefix`.
inline bool startsWith(std::span<const std::uint8_t> bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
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
