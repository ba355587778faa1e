// Code page 437, the PC's glyph set, and its Unicode forms: every one of the
// 256 glyph codes is a visible character, so a byte of the screen or of a
// file name never reaches the terminal as a control code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::cp437 {

// The Unicode character drawn for a glyph code. 0, 32 and 255 are blanks.
char32_t toUnicode(std::uint8_t glyph);

// The glyph code of a Unicode character, if code page 437 has it. The blank
// is 32; the symbols of 1-31 and 127 are found by their drawn characters, and
// the ASCII controls 1-31 and 127 map to themselves as well.
std::optional<std::uint8_t> fromUnicode(char32_t ch);

// The code that typing the character `ch` gives: its code page 437 code,
// but nothing for the codes below 32, whose drawn symbols would act as
// editing keys (a typed arrow symbol as Esc, a note as Enter).
std::optional<std::uint8_t> typedCode(char32_t ch);

// Appends the UTF-8 encoding of `ch` to `out`.
void appendUtf8(std::string& out, char32_t ch);

// The UTF-8 text that shows a glyph code.
std::string_view glyphUtf8(std::uint8_t glyph);

// The length of a UTF-8 character from its first byte: 1 below 128, 2 to 4
// for a byte that starts a longer one, 0 for a byte that cannot start one.
std::size_t utf8Length(std::uint8_t lead);

// Decodes one UTF-8 character at the start of `bytes`. Returns the character
// and its length, or nothing when the bytes there are not valid UTF-8 (an
// overlong form, a surrogate, a cut-short or stray continuation byte).
struct Decoded {
  char32_t ch;
  std::size_t length;
};
std::optional<Decoded> decodeUtf8(std::string_view bytes);

// Program bytes (code page 437) to UTF-8, as names go to the file system:
// bytes 0-127 stay as they are, 128-255 become their Unicode characters.
std::string bytesToUtf8Name(std::string_view bytes);

// A file system name back to program bytes: each valid UTF-8 character of
// two bytes or more becomes its code page 437 code, or one "?" when the code
// page lacks it (appended to `missing` when given); any other byte stands
// for itself.
std::string utf8NameToBytes(std::string_view name, std::u32string* missing = nullptr);

}  // namespace quarnel::cp437
