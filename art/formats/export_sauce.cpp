// SAUCE records for the files the exporter writes.
#include "art/formats/export_sauce.h"

#include <algorithm>

#include "art/formats/text_encoding.h"

namespace quarnel {
namespace {

// The file type of ANSI art among the character data.
constexpr std::uint8_t kAnsiFileType = 1;
// The font the editors name for the PC's own.
constexpr const char* kPcFontName = "IBM VGA";

// TInfo2 holds at most this many lines; taller art says so much.
constexpr int kLargestLines = 0xFFFF;

}  // namespace

Sauce exportSauce(const ExportOptions& options, ArtFormat format, std::size_t contentSize, int width, int height,
                  std::vector<std::string>& warnings) {
  Sauce sauce;
  sauce.title = commandLineField(options.title, kSauceTitleBytes, "the title", warnings);
  sauce.author = commandLineField(options.author, kSauceAuthorBytes, "the author", warnings);
  sauce.group = commandLineField(options.group, kSauceGroupBytes, "the group", warnings);
  sauce.date = options.date;
  sauce.fileSize = static_cast<std::uint32_t>(contentSize);
  const std::uint8_t iceFlag = options.iceColours ? kSauceIceColoursFlag : 0;
  const auto columns = static_cast<std::uint16_t>(width);
  const auto lines = static_cast<std::uint16_t>(std::min(height, kLargestLines));
  switch (format) {
    case ArtFormat::bin:
      sauce.dataType = kSauceBinaryText;
      sauce.fileType = static_cast<std::uint8_t>(width / 2);  // the width in pairs of columns
      // The common renderer takes a BIN's width from TInfo1 instead.
      sauce.tInfo = {columns, 0, 0, 0};
      sauce.flags = iceFlag;
      sauce.fontName = kPcFontName;
      break;
    case ArtFormat::xbin:
      // The XBin header holds the size and the non-blink flag itself.
      sauce.dataType = kSauceXBin;
      sauce.tInfo = {columns, lines, 0, 0};
      break;
    default:
      sauce.dataType = kSauceCharacterData;
      sauce.fileType = kAnsiFileType;
      sauce.tInfo = {columns, lines, 0, 0};
      sauce.flags = iceFlag;
      sauce.fontName = kPcFontName;
      break;
  }
  return sauce;
}

}  // namespace quarnel
