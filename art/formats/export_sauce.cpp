// SAUCE records for the files the exporter writes.
#include "art/formats/export_sauce.h"

#include "core/screen_geometry.h"
#include "screen/cp437.h"

namespace quarnel {
namespace {

// The file type of ANSI art among the character data.
constexpr std::uint8_t kAnsiFileType = 1;
// The font the editors name for the PC's own.
constexpr const char* kPcFontName = "IBM VGA";

std::string fieldText(const std::string& utf8, std::size_t size, const char* what,
                      std::vector<std::string>& warnings) {
  std::string bytes = cp437::utf8NameToBytes(utf8);
  if (bytes.size() > size) {
    warnings.push_back(std::string("the ") + what + " is cut to its " + std::to_string(size) + " bytes");
    bytes.resize(size);
  }
  return bytes;
}

}  // namespace

Sauce exportSauce(const ExportOptions& options, ArtFormat format, std::size_t contentSize,
                  std::vector<std::string>& warnings) {
  Sauce sauce;
  sauce.title = fieldText(options.title, kSauceTitleBytes, "title", warnings);
  sauce.author = fieldText(options.author, kSauceAuthorBytes, "author", warnings);
  sauce.group = fieldText(options.group, kSauceGroupBytes, "group", warnings);
  sauce.date = options.date;
  sauce.fileSize = static_cast<std::uint32_t>(contentSize);
  const std::uint8_t iceFlag = options.iceColours ? kSauceIceColoursFlag : 0;
  switch (format) {
    case ArtFormat::bin:
      sauce.dataType = kSauceBinaryText;
      sauce.fileType = kScreenColumns / 2;  // the width in pairs of columns
      sauce.flags = iceFlag;
      sauce.fontName = kPcFontName;
      break;
    case ArtFormat::xbin:
      // The XBin header holds the size and the non-blink flag itself.
      sauce.dataType = kSauceXBin;
      sauce.tInfo = {kScreenColumns, kScreenRows, 0, 0};
      break;
    default:
      sauce.dataType = kSauceCharacterData;
      sauce.fileType = kAnsiFileType;
      sauce.tInfo = {kScreenColumns, kScreenRows, 0, 0};
      sauce.flags = iceFlag;
      sauce.fontName = kPcFontName;
      break;
  }
  return sauce;
}

}  // namespace quarnel
