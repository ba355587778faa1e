// UTF-8 text to code page 437 glyphs, character by character.
#include "art/formats/text_encoding.h"

#include <utility>

#include "art/formats/write_ansi.h"
#include "screen/cp437.h"
#include "core/counted.h"

namespace quarnel {
namespace {

std::string_view asText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Valid UTF-8 throughout, with at least one character of several bytes:
// plain ASCII reads the same either way and stays code page 437.
bool isMultiByteUtf8(std::span<const std::uint8_t> content) {
  std::string_view text = asText(content);
  bool multiByte = false;
  while (!text.empty()) {
    if (static_cast<std::uint8_t>(text[0]) < 0x80) {
      text.remove_prefix(1);
      continue;
    }
    const auto decoded = cp437::decodeUtf8(text);
    if (!decoded) return false;
    multiByte = true;
    text.remove_prefix(decoded->length);
  }
  return multiByte;
}

// The glyph for a decoded character. The glyphs whose codes a text format
// reads as controls (a line feed, the end of the file, an escape) get the
// look-alikes the ANSI writer gives them, so that a drawn character never
// moves the cursor.
std::uint8_t glyphOf(char32_t ch, long& missing) {
  const std::optional<std::uint8_t> code = cp437::fromUnicode(ch);
  if (!code) {
    ++missing;
    return kMissingGlyph;
  }
  // A TAB is a glyph to the readers unless --tab-stops says otherwise; only
  // the renderer that always moves needs the writer's stand-in for it.
  if (*code == '\t') return *code;
  return ansiStandIn(*code).value_or(*code);
}

}  // namespace

std::string_view encodingName(TextEncoding encoding) { return encoding == TextEncoding::utf8 ? "utf-8" : "cp437"; }

std::optional<TextEncoding> encodingByName(std::string_view name) {
  if (name == "utf-8" || name == "utf8") return TextEncoding::utf8;
  if (name == "cp437") return TextEncoding::cp437;
  return std::nullopt;
}

std::vector<std::string> GlyphText::warnings() const {
  std::vector<std::string> lines;
  if (missing > 0)
    lines.push_back(counted(missing, "character", "characters") +
                    " of the UTF-8 text with no code page 437 glyph shown as \"?\"");
  if (invalid > 0)
    lines.push_back(counted(invalid, "byte", "bytes") +
                    " that are not UTF-8 kept as code page 437 glyphs (--encoding cp437 reads the whole file so)");
  return lines;
}

GlyphText glyphText(std::span<const std::uint8_t> content, const std::optional<Sauce>& sauce,
                    std::optional<TextEncoding> chosen) {
  GlyphText glyphs;
  glyphs.content = content;
  const bool fontNamed = sauce && !sauce->fontName.empty();
  const TextEncoding encoding =
      chosen.value_or(!fontNamed && isMultiByteUtf8(content) ? TextEncoding::utf8 : TextEncoding::cp437);
  if (encoding == TextEncoding::cp437) return glyphs;

  glyphs.encoding = TextEncoding::utf8;
  glyphs.decoded.reserve(content.size());
  std::string_view text = asText(content);
  while (!text.empty()) {
    const auto byte = static_cast<std::uint8_t>(text[0]);
    if (byte < 0x80) {
      glyphs.decoded.push_back(byte);
      text.remove_prefix(1);
      continue;
    }
    const auto decoded = cp437::decodeUtf8(text);
    if (!decoded) {
      ++glyphs.invalid;
      glyphs.decoded.push_back(byte);
      text.remove_prefix(1);
      continue;
    }
    glyphs.decoded.push_back(glyphOf(decoded->ch, glyphs.missing));
    text.remove_prefix(decoded->length);
  }
  return glyphs;
}

std::string commandLineField(std::string_view utf8, std::size_t size, std::string_view what,
                             std::vector<std::string>& warnings) {
  std::u32string missing;
  std::string bytes = cp437::utf8NameToBytes(utf8, &missing);
  if (!missing.empty()) {
    std::string shown;
    for (const char32_t ch : missing) {
      shown += shown.empty() ? "" : " ";
      cp437::appendUtf8(shown, ch);
    }
    warnings.push_back(std::string(what) + " holds " + counted(missing.size(), "character", "characters") +
                       " with no code page 437 glyph (" + shown + "), written as \"?\"");
  }
  return cutField(std::move(bytes), size, what, warnings);
}

std::string cutField(std::string bytes, std::size_t size, std::string_view what, std::vector<std::string>& warnings) {
  if (bytes.size() > size) {
    warnings.push_back(std::string(what) + " is cut to its first " + std::to_string(size) + " bytes");
    bytes.resize(size);
  }
  return bytes;
}

}  // namespace quarnel
