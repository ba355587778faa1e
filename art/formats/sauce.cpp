// The SAUCE record, found by its structure from the end of the file: the
// 128-byte record, the COMNT block its count promises, and the end-of-file
// byte before them.
#include "art/formats/sauce.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "art/picture/art_image.h"
#include "core/byte_string.h"
#include "core/screen_geometry.h"

namespace quarnel {
namespace {

constexpr std::size_t kRecordBytes = 128;
constexpr std::size_t kCommentBytes = 64;
constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";

// The record's fields: where each starts and how long it is.
constexpr std::size_t kTitleAt = 7;
constexpr std::size_t kAuthorAt = 42;
constexpr std::size_t kGroupAt = 62;
constexpr std::size_t kDateAt = 82;
constexpr std::size_t kFileSizeAt = 90;
constexpr std::size_t kDataTypeAt = 94;
constexpr std::size_t kFileTypeAt = 95;
constexpr std::size_t kTInfoAt = 96;
constexpr std::size_t kCommentsAt = 104;
constexpr std::size_t kFlagsAt = 105;
constexpr std::size_t kFontAt = 106;

// A text field without the blanks and zeros that pad it.
std::string textField(std::span<const std::uint8_t> bytes) {
  std::size_t length = bytes.size();
  while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == 0)) --length;
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)};
}

Sauce decodeRecord(std::span<const std::uint8_t> record) {
  auto word = [&](std::size_t at) { return wordAt(record.data() + at); };
  Sauce sauce;
  sauce.title = textField(record.subspan(kTitleAt, kSauceTitleBytes));
  sauce.author = textField(record.subspan(kAuthorAt, kSauceAuthorBytes));
  sauce.group = textField(record.subspan(kGroupAt, kSauceGroupBytes));
  sauce.date = textField(record.subspan(kDateAt, kSauceDateBytes));
  sauce.fileSize = longAt(record.data() + kFileSizeAt);
  sauce.dataType = record[kDataTypeAt];
  sauce.fileType = record[kFileTypeAt];
  for (std::size_t i = 0; i < sauce.tInfo.size(); ++i) sauce.tInfo[i] = word(kTInfoAt + 2 * i);
  sauce.flags = record[kFlagsAt];
  sauce.fontName = textField(record.subspan(kFontAt, kSauceFontNameBytes));
  return sauce;
}

void appendPadded(std::string& to, std::string_view text, std::size_t width, char pad) {
  const std::string_view kept = text.substr(0, width);
  to += kept;
  to.append(width - kept.size(), pad);
}

}  // namespace

SauceSplit splitSauce(std::span<const std::uint8_t> file) {
  if (file.size() < kRecordBytes || !startsWith(file.last(kRecordBytes), kRecordId)) return {file, std::nullopt};
  const auto record = file.last(kRecordBytes);
  Sauce sauce = decodeRecord(record);
  std::size_t end = file.size() - kRecordBytes;

  // The comment lines stand right before the record, if the block is there
  // at all: a count without its block leaves the bytes to the content.
  const std::size_t count = record[kCommentsAt];
  const std::size_t blockBytes = kCommentId.size() + count * kCommentBytes;
  if (count > 0 && end >= blockBytes && startsWith(file.subspan(end - blockBytes), kCommentId)) {
    const std::size_t first = end - blockBytes + kCommentId.size();
    for (std::size_t line = 0; line < count; ++line)
      sauce.comments.push_back(textField(file.subspan(first + line * kCommentBytes, kCommentBytes)));
    end -= blockBytes;
  }
  if (end > 0 && file[end - 1] == kEndOfFileByte) --end;
  return {file.first(end), std::move(sauce)};
}

std::string sauceTrailer(const Sauce& sauce) {
  std::string bytes(1, static_cast<char>(kEndOfFileByte));
  const std::size_t comments = std::min<std::size_t>(sauce.comments.size(), 255);
  if (comments > 0) {
    bytes += kCommentId;
    for (std::size_t line = 0; line < comments; ++line) appendPadded(bytes, sauce.comments[line], kCommentBytes, ' ');
  }
  bytes += kRecordId;
  appendPadded(bytes, sauce.title, kSauceTitleBytes, ' ');
  appendPadded(bytes, sauce.author, kSauceAuthorBytes, ' ');
  appendPadded(bytes, sauce.group, kSauceGroupBytes, ' ');
  appendPadded(bytes, sauce.date, kSauceDateBytes, ' ');
  appendLong(bytes, sauce.fileSize);
  bytes.push_back(static_cast<char>(sauce.dataType));
  bytes.push_back(static_cast<char>(sauce.fileType));
  for (const std::uint16_t info : sauce.tInfo) appendWord(bytes, info);
  bytes.push_back(static_cast<char>(comments));
  bytes.push_back(static_cast<char>(sauce.flags));
  appendPadded(bytes, sauce.fontName, kSauceFontNameBytes, '\0');
  return bytes;
}

bool sauceGivesWidth(const Sauce& sauce) {
  // Character file types whose TInfo1 is a width in columns: ASCII, ANSI,
  // ANSImation, PCBoard, Avatar, TundraDraw (RIP gives pixels, HTML and
  // source code nothing).
  constexpr std::array<std::uint8_t, 6> kTypesWithWidth{0, 1, 2, 4, 5, 8};
  return sauce.dataType == kSauceCharacterData &&
         std::find(kTypesWithWidth.begin(), kTypesWithWidth.end(), sauce.fileType) != kTypesWithWidth.end();
}

std::optional<int> sauceWidth(const Sauce& sauce) {
  const int width = sauce.tInfo[0];
  if (!sauceGivesWidth(sauce) || width == 0 || width > kMaxArtWidth) return std::nullopt;
  return width;
}

int textWidth(const std::optional<Sauce>& sauce, std::optional<int> chosen) {
  if (chosen) return *chosen;
  if (sauce) return sauceWidth(*sauce).value_or(kScreenColumns);
  return kScreenColumns;
}

}  // namespace quarnel
