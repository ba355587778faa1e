// The SAUCE record that art editors put at the end of a file: title, author,
// group, date, the kind of data with its width, flags and font name, and
// comment lines in a COMNT block before it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

// The byte at which DOS tools stop reading a text file; art editors put it
// before the record so that a listing of the file ends with the picture.
inline constexpr std::uint8_t kEndOfFileByte = 0x1A;

// The record's data types that the readers and the exporter know.
inline constexpr std::uint8_t kSauceCharacterData = 1;  // ANSI, ASCII, PCBoard, TundraDraw...
inline constexpr std::uint8_t kSauceBinaryText = 5;     // BIN, the file type giving the width
inline constexpr std::uint8_t kSauceXBin = 6;
// The flag that says bit 7 is a bright background, not blink.
inline constexpr std::uint8_t kSauceIceColoursFlag = 0x01;

// The sizes of the record's text fields, in bytes.
inline constexpr std::size_t kSauceTitleBytes = 35;
inline constexpr std::size_t kSauceAuthorBytes = 20;
inline constexpr std::size_t kSauceGroupBytes = 20;
inline constexpr std::size_t kSauceDateBytes = 8;
inline constexpr std::size_t kSauceFontNameBytes = 22;

struct Sauce {
  std::string title;   // at most 35 bytes, code page 437, trailing blanks and zeros removed
  std::string author;  // at most 20
  std::string group;   // at most 20
  std::string date;    // CCYYMMDD, 8 bytes
  std::uint32_t fileSize = 0;
  std::uint8_t dataType = 0;
  std::uint8_t fileType = 0;
  std::array<std::uint16_t, 4> tInfo{};
  std::uint8_t flags = 0;
  std::string fontName;               // TInfoS, at most 22 bytes
  std::vector<std::string> comments;  // 64 bytes each, trailing blanks removed

  bool iceColours() const { return (flags & kSauceIceColoursFlag) != 0; }
};

// A file split into its content and its SAUCE record. The content ends
// before the COMNT block and the record; an end-of-file byte 0x1A right
// before them is not part of it. A file without a valid record is all
// content.
struct SauceSplit {
  std::span<const std::uint8_t> content;
  std::optional<Sauce> sauce;
};
SauceSplit splitSauce(std::span<const std::uint8_t> file);

// Whether the record's TInfo1 is a width in columns for its kind of data.
bool sauceGivesWidth(const Sauce& sauce);

// The width the record gives, when it gives one a picture can have: a
// record filled with blanks or garbage gives widths no picture has (8,272
// columns), and those are none.
std::optional<int> sauceWidth(const Sauce& sauce);

// The width a text format (ANSI, PCBoard, TundraDraw) is read at: `chosen`
// (the command line's) where given, else the record's width, else 80.
int textWidth(const std::optional<Sauce>& sauce, std::optional<int> chosen);

// What goes after the content: 0x1A, the COMNT block when there are
// comments, and the 128-byte record with every field padded.
std::string sauceTrailer(const Sauce& sauce);

}  // namespace quarnel
