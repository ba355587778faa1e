// Which format a file is in, and reading it with that format's reader.
#include "art/formats/format_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "art/formats/readers.h"
#include "board/board_reading.h"
#include "art/formats/sauce_limits.h"
#include "files/screen_image.h"

namespace quarnel {
namespace {

struct FormatNames {
  ArtFormat format;
  std::string_view name;  // the one formatName() gives, and --format takes
  std::string_view alias;
};
constexpr std::array<FormatNames, 9> kFormatNames{{
    {ArtFormat::ansi, "ans", "ansi"},
    {ArtFormat::bin, "bin", "binary"},
    {ArtFormat::xbin, "xb", "xbin"},
    {ArtFormat::bsv, "bsv", "screen"},
    {ArtFormat::adf, "adf", "artworx"},
    {ArtFormat::idf, "idf", "icedraw"},
    {ArtFormat::pcboard, "pcb", "pcboard"},
    {ArtFormat::tundra, "tnd", "tundra"},
    {ArtFormat::board, "brd", "board"},
}};

// Extensions that name a format; a name without an extension is read as
// ANSI, one with any other extension is refused.
constexpr std::array<std::pair<std::string_view, ArtFormat>, 13> kExtensions{{
    {"ans", ArtFormat::ansi},
    {"asc", ArtFormat::ansi},
    {"txt", ArtFormat::ansi},
    {"nfo", ArtFormat::ansi},
    {"diz", ArtFormat::ansi},
    {"bin", ArtFormat::bin},
    {"xb", ArtFormat::xbin},
    {"bsv", ArtFormat::bsv},
    {"adf", ArtFormat::adf},
    {"idf", ArtFormat::idf},
    {"pcb", ArtFormat::pcboard},
    {"tnd", ArtFormat::tundra},
    {"brd", ArtFormat::board},
}};

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool startsWith(std::span<const std::uint8_t> file, std::string_view signature) {
  return file.size() >= signature.size() &&
         std::equal(signature.begin(), signature.end(), file.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// A screen image's header is only believed when the file is exactly as long
// as it says: 0xFD also starts ordinary text art.
bool looksLikeScreenImage(std::span<const std::uint8_t> file) {
  if (file.size() < static_cast<std::size_t>(kScreenImageHeaderBytes) || file[0] != 0xFD) return false;
  const std::size_t length = file[5] | (file[6] << 8);
  return file.size() == static_cast<std::size_t>(kScreenImageHeaderBytes) + length;
}

// A board file has no signature; its size word, the bytes after it, and a
// name length a board may have tell it.
bool looksLikeBoard(std::span<const std::uint8_t> file) {
  if (file.size() < kSmallestBoardFile || file.size() > kLargestBoardFile) return false;
  return static_cast<std::size_t>(file[0] | (file[1] << 8)) == file.size() - 2 && file[2] <= kBoardNameMaxLength;
}

}  // namespace

ArtFormat detectFormat(std::span<const std::uint8_t> file, std::string_view fileName) {
  using namespace std::string_view_literals;
  if (startsWith(file, "XBIN\x1A"sv)) return ArtFormat::xbin;
  if (startsWith(file, "\x18TUNDRA24"sv)) return ArtFormat::tundra;
  if (startsWith(file, "\x04" "1.4"sv) || startsWith(file, "\x04" "1.3"sv)) return ArtFormat::idf;
  if (looksLikeScreenImage(file)) return ArtFormat::bsv;
  if (looksLikeBoard(file)) return ArtFormat::board;

  const std::size_t slash = fileName.find_last_of('/');
  const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = base.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) {
    const std::string extension = lowerCase(base.substr(dot + 1));
    for (const auto& [name, format] : kExtensions)
      if (extension == name) return format;
    // README.md, notes.pdf: read as ANSI they would give a picture of text.
    throw ArtError("neither the file's signature nor its extension ." + extension +
                   " is an art format's (--format names the format to read it as)");
  }
  return ArtFormat::ansi;
}

std::optional<ArtFormat> formatByName(std::string_view name) {
  const std::string lower = lowerCase(name);
  for (const FormatNames& entry : kFormatNames)
    if (lower == entry.name || lower == entry.alias) return entry.format;
  return std::nullopt;
}

std::string_view formatName(ArtFormat format) {
  for (const FormatNames& entry : kFormatNames)
    if (entry.format == format) return entry.name;
  return "?";
}

int textWidth(const std::optional<Sauce>& sauce, const ReadOptions& options) {
  if (options.width) return *options.width;
  if (sauce) return sauceWidth(*sauce).value_or(80);
  return 80;
}

ArtFile readArt(std::span<const std::uint8_t> file, ArtFormat format, const ReadOptions& options) {
  if (file.size() > kMaxArtFileBytes)
    throw ArtError("the file is " + std::to_string(file.size()) + " bytes, more than any real picture (at most " +
                   std::to_string(kMaxArtFileBytes) + ")");
  if (options.width) checkArtDimensions(*options.width, 0);
  switch (format) {
    case ArtFormat::ansi: return readAnsi(file, options);
    case ArtFormat::bin: return readBin(file, options);
    case ArtFormat::xbin: return readXBin(file, options);
    case ArtFormat::bsv: return readScreenImage(file);
    case ArtFormat::adf: return readAdf(file, options);
    case ArtFormat::idf: return readIdf(file, options);
    case ArtFormat::pcboard: return readPcboard(file, options);
    case ArtFormat::tundra: return readTundra(file, options);
    case ArtFormat::board: return readBoard(file);
  }
  throw ArtError("unknown format");
}

}  // namespace quarnel
