// The table of formats, and everything that looks a format up in it.
#include "art/formats/format_table.h"

#include <array>
#include <string>

#include "art/formats/format_readers.h"
#include "art/formats/write_ansi.h"
#include "art/formats/write_xbin.h"
#include "board/board_reading.h"
#include "core/byte_string.h"
#include "files/screen_image.h"

namespace quarnel {
namespace {

using namespace std::string_view_literals;

using Reader = ArtFile (*)(std::span<const std::uint8_t> file, const ReadOptions& options);
using Recogniser = bool (*)(std::span<const std::uint8_t> file);

struct Format {
  ArtFormat format;
  std::string_view name;  // the one formatName() gives, and --format and --to take
  std::string_view alias;
  // The first is the one an output gets; a name with none of any format's
  // is refused, one without an extension read as ANSI.
  std::array<std::string_view, 5> extensions;
  Recogniser recognise;  // by the file's own bytes; null where nothing in them tells
  Reader read;
  FormatWriter write;  // null for the formats that are only read
  bool ownWidth;       // the file gives its width itself, and --width cannot change it
};

// A BIN is the cells' pairs, row after row, and nothing else.
std::string binFile(const ArtImage& image, const ExportOptions&, std::vector<std::string>&) { return cellPairs(image); }

// A screen image's header is only believed when the file is exactly as long
// as it says: 0xFD also starts ordinary text art.
bool looksLikeBsv(std::span<const std::uint8_t> file) {
  if (file.size() < static_cast<std::size_t>(kScreenImageHeaderBytes) || file[0] != 0xFD) return false;
  return file.size() == static_cast<std::size_t>(kScreenImageHeaderBytes) + wordAt(file.data() + 5);
}

// A board file has no signature; its size word, the bytes after it, and a
// name length a board may have tell it.
bool looksLikeBoard(std::span<const std::uint8_t> file) {
  if (file.size() < kSmallestBoardFile || file.size() > kLargestBoardFile) return false;
  return static_cast<std::size_t>(wordAt(file.data())) == file.size() - 2 && file[2] <= kBoardNameMaxLength;
}

constexpr std::array<Format, 9> kFormats{{
    {ArtFormat::ansi, "ans", "ansi", {"ans", "asc", "txt", "nfo", "diz"}, nullptr, readAnsi,
     [](const ArtImage& image, const ExportOptions&, std::vector<std::string>& warnings) {
       return ansiArt(image, warnings);
     }, false},
    {ArtFormat::bin, "bin", "binary", {"bin"}, nullptr, readBin, binFile, false},
    {ArtFormat::xbin, "xb", "xbin", {"xb"}, [](std::span<const std::uint8_t> file) {
       return startsWith(file, "XBIN\x1A"sv);
     }, readXBin, [](const ArtImage& image, const ExportOptions& options, std::vector<std::string>&) {
       return xbinFile(image, options.iceColours);
     }, true},
    {ArtFormat::bsv, "bsv", "screen", {"bsv"}, looksLikeBsv,
     [](std::span<const std::uint8_t> file, const ReadOptions&) { return readBsv(file); }, nullptr, true},
    {ArtFormat::adf, "adf", "artworx", {"adf"}, nullptr, readAdf, nullptr, false},
    {ArtFormat::idf, "idf", "icedraw", {"idf"}, [](std::span<const std::uint8_t> file) {
       return startsWith(file, "\x04" "1.4"sv) || startsWith(file, "\x04" "1.3"sv);
     }, readIdf, nullptr, false},
    {ArtFormat::pcboard, "pcb", "pcboard", {"pcb"}, nullptr, readPcboard, nullptr, false},
    {ArtFormat::tundra, "tnd", "tundra", {"tnd"}, [](std::span<const std::uint8_t> file) {
       return startsWith(file, "\x18TUNDRA24"sv);
     }, readTundra, nullptr, false},
    {ArtFormat::board, "brd", "board", {"brd"}, looksLikeBoard,
     [](std::span<const std::uint8_t> file, const ReadOptions&) { return readBoard(file); }, nullptr, true},
}};

const Format& entryOf(ArtFormat format) {
  for (const Format& entry : kFormats)
    if (entry.format == format) return entry;
  throw ArtError("unknown format");
}

}  // namespace

ArtFormat detectFormat(std::span<const std::uint8_t> file, std::string_view fileName) {
  for (const Format& entry : kFormats)
    if (entry.recognise != nullptr && entry.recognise(file)) return entry.format;

  const std::size_t slash = fileName.find_last_of('/');
  const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = base.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) {
    const std::string extension = foldCase(base.substr(dot + 1));
    for (const Format& entry : kFormats)
      for (const std::string_view known : entry.extensions)
        if (!known.empty() && extension == known) return entry.format;
    // README.md, notes.pdf: read as ANSI they would give a picture of text.
    throw ArtError("neither the file's signature nor its extension ." + extension +
                   " is an art format's (--format names the format to read it as)");
  }
  return ArtFormat::ansi;
}

std::optional<ArtFormat> formatByName(std::string_view name) {
  const std::string folded = foldCase(name);
  for (const Format& entry : kFormats)
    if (folded == entry.name || folded == entry.alias) return entry.format;
  return std::nullopt;
}

std::string_view formatName(ArtFormat format) { return entryOf(format).name; }

std::vector<std::string> readableFormatNames() {
  std::vector<std::string> names;
  names.reserve(kFormats.size());
  for (const Format& entry : kFormats) names.emplace_back(entry.name);
  return names;
}

std::vector<std::string> writableFormatNames() {
  std::vector<std::string> names;
  for (const Format& entry : kFormats)
    if (entry.write != nullptr) names.emplace_back(entry.name);
  return names;
}

FormatWriter formatWriter(ArtFormat format) { return entryOf(format).write; }

bool givesOwnWidth(ArtFormat format) { return entryOf(format).ownWidth; }

// Built up piece by piece: GCC 12 warns falsely of "." + text at -O3.
std::string formatExtension(ArtFormat format) {
  std::string extension = ".";
  extension += entryOf(format).extensions[0];
  return extension;
}

ArtFile readArt(std::span<const std::uint8_t> file, ArtFormat format, const ReadOptions& options) {
  if (file.size() > kMaxArtFileBytes)
    throw ArtError("the file is " + std::to_string(file.size()) + " bytes, more than any real picture (at most " +
                   std::to_string(kMaxArtFileBytes) + ")");
  if (options.width) checkArtDimensions(*options.width, 0);
  return entryOf(format).read(file, options);
}

}  // namespace quarnel
