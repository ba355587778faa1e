// The encoding of a text format's bytes. Art is code page 437, a glyph a
// byte; some editors write UTF-8 instead, each character its own glyph's
// Unicode form. Such text is turned into code page 437 bytes before it is
// read, so that the readers see glyphs, whatever the file's encoding.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "art/formats/sauce.h"

namespace quarnel {

enum class TextEncoding { cp437, utf8 };

// "cp437" or "utf-8", as --encoding takes them.
std::string_view encodingName(TextEncoding encoding);
std::optional<TextEncoding> encodingByName(std::string_view name);

// The glyph shown for a character that code page 437 lacks.
inline constexpr std::uint8_t kMissingGlyph = '?';

struct GlyphText {
  TextEncoding encoding = TextEncoding::cp437;
  std::span<const std::uint8_t> content;  // the file's bytes
  std::vector<std::uint8_t> decoded;      // their glyphs, for UTF-8 text only
  long missing = 0;  // characters code page 437 lacks, shown as kMissingGlyph
  long invalid = 0;  // bytes that are not UTF-8 in text read as UTF-8, kept as glyphs

  // The glyphs: the content itself, or the decoded ones.
  std::span<const std::uint8_t> text() const {
    return encoding == TextEncoding::utf8 ? std::span<const std::uint8_t>(decoded) : content;
  }

  // The warnings for what the decoding could not keep.
  std::vector<std::string> warnings() const;
};

// The content's glyphs. UTF-8 when `chosen` says so, or when nothing is
// chosen and the bytes are valid UTF-8 holding characters of several bytes
// and no SAUCE font name says they are a font's glyphs; else code page 437
// as they are. The result refers to `content`, which must outlive it.
GlyphText glyphText(std::span<const std::uint8_t> content, const std::optional<Sauce>& sauce,
                    std::optional<TextEncoding> chosen);

// Text from the command line (UTF-8), such as a board name or a SAUCE title,
// as the code page 437 bytes of a field of `size` bytes: each character the
// code page lacks becomes kMissingGlyph and the text is cut to `size`, each
// with a line in `warnings` that names the field as `what` ("the title").
std::string commandLineField(std::string_view utf8, std::size_t size, std::string_view what,
                             std::vector<std::string>& warnings);

// Code page 437 `bytes` cut to `size`, with a line in `warnings` when cut.
std::string cutField(std::string bytes, std::size_t size, std::string_view what, std::vector<std::string>& warnings);

}  // namespace quarnel
