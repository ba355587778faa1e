// The code page 437 glyph table and the UTF-8 conversions built on it.
#include "screen/cp437.h"

#include <array>
#include <unordered_map>

namespace quarnel::cp437 {
namespace {

// Converts between one-byte glyph codes, Unicode characters and UTF-8 text, with this table,
// indexed by glyph code, as the common source. toUnicode reads it directly, while glyphUtf8 and
// fromUnicode use two tables derived from it, each built on first use and then only read. The name
// conversions combine these pieces: bytesToUtf8Name encodes the upper half of the codes, and
// utf8NameToBytes decodes UTF-8 and looks each longer character up in the reverse table.
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',  //   0-  7
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',  //   8- 15
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',  //  16- 23
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',  //  24- 31
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'',  //  32- 39
    U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',  //  40- 47
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',  //  48- 55
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',  //  56- 63
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',  //  64- 71
    U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',  //  72- 79
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',  //  80- 87
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',  //  88- 95
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',  //  96-103
    U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',  // 104-111
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',  // 112-119
    U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',  // 120-127
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',  // 128-135
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',  // 136-143
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',  // 144-151
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',  // 152-159
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',  // 160-167
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',  // 168-175
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',  // 176-183
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',  // 184-191
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',  // 192-199
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',  // 200-207
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',  // 208-215
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',  // 216-223
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',  // 224-231
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',  // 232-239
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',  // 240-247
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U' ',  // 248-255
};

// Holds the encoded text of each glyph, so that showing a cell needs no encoding and glyphUtf8 can
// hand out views.
struct Utf8Glyphs {
  std::array<std::string, 256> text;
  Utf8Glyphs() {
    for (int g = 0; g < 256; ++g) appendUtf8(text[static_cast<std::size_t>(g)], kGlyphs[static_cast<std::size_t>(g)]);
  }
};

const Utf8Glyphs& utf8Glyphs() {
  // A local static is built once, at the first call, even if several threads arrive together, and
  // lives until the program ends.
  static const Utf8Glyphs glyphs;
  return glyphs;
}

// emplace leaves an existing key alone, so where two codes share a character the one inserted
// first wins.
const std::unordered_map<char32_t, std::uint8_t>& reverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, std::uint8_t> map;
    // Printable ASCII first, then the upper half; the drawn symbols of the
    // control codes come last so that they never shadow a printable code.
    for (int g = 32; g < 127; ++g) map.emplace(static_cast<char32_t>(g), static_cast<std::uint8_t>(g));
    // Stops at 254 because 255 is drawn as a plain space, which already belongs to 32; 255 gets
    // the no-break space below instead.
    for (int g = 128; g < 255; ++g) map.emplace(kGlyphs[static_cast<std::size_t>(g)], static_cast<std::uint8_t>(g));
    for (int g = 1; g < 32; ++g) map.emplace(kGlyphs[static_cast<std::size_t>(g)], static_cast<std::uint8_t>(g));
    map.emplace(kGlyphs[127], std::uint8_t{127});
    map.emplace(U'\u00A0', std::uint8_t{255});  // the no-break space that 255 stands for
    // The control characters themselves map to their own numbers beside the drawn symbols, so
    // U+0001 and U+263A both give 1.
    for (int g = 0; g < 32; ++g) map.emplace(static_cast<char32_t>(g), static_cast<std::uint8_t>(g));
    map.emplace(char32_t{127}, std::uint8_t{127});
    return map;
  }();
  return table;
}

}  // namespace

// A byte cannot index past the 256 entries, so no range check is needed.
char32_t toUnicode(std::uint8_t glyph) { return kGlyphs[glyph]; }

std::optional<std::uint8_t> fromUnicode(char32_t ch) {
  const auto& table = reverseTable();
  auto found = table.find(ch);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

std::optional<std::uint8_t> typedCode(char32_t ch) {
  const auto code = fromUnicode(ch);
  // Tests the resulting code, not the character, so it turns away both U+2190 and the real Esc,
  // which share code 27. Code 127 passes.
  if (!code || *code < 32) return std::nullopt;
  return code;
}

// The value picks the length: a lead byte carries the top bits, and each following byte carries
// six more under the mark 0x80. U+00E9 becomes C3 A9, and U+2591 becomes E2 96 91. The value is
// not checked, so callers must pass a valid character.
void appendUtf8(std::string& out, char32_t ch) {
  auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
  const auto c = static_cast<unsigned>(ch);
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

// The view points into the static table, so it stays valid after the call.
std::string_view glyphUtf8(std::uint8_t glyph) { return utf8Glyphs().text[glyph]; }

std::size_t utf8Length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could only begin overlong forms; bytes above F4 would lead
  // past U+10FFFF. The bytes that follow are not looked at, so a length here does not prove the
  // character valid.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::optional<Decoded> decodeUtf8(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return Decoded{lead, 1};
  std::size_t length = 0;
  char32_t ch = 0;
  // The lowest character that needs the chosen length; anything below it was written in too many
  // bytes.
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, ch = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, ch = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, ch = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  // Checked before the loop so that a cut-short character is not read past its end. Bytes after
  // the character are ignored.
  if (bytes.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each following byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 0x29 gives 0xE9.
    ch = (ch << 6) | (next & 0x3F);
  }
  // The lead tests above let C0 and F5 to F7 through, so the value must be judged here: C0 80
  // gives 0, below 0x80, and is refused.
  if (ch < smallest || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  return Decoded{ch, length};
}

std::string bytesToUtf8Name(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    const auto code = static_cast<unsigned char>(b);
    // Codes 1-31 and 127 stay control bytes here, unlike in glyphUtf8, which gives their drawn
    // symbols.
    if (code < 0x80)
      out.push_back(b);
    else if (code == 255)
      appendUtf8(out, U'\u00A0');  // drawn blank, but a no-break space in a name
    else
      appendUtf8(out, kGlyphs[code]);
  }
  return out;
}

std::string utf8NameToBytes(std::string_view name, std::u32string* missing) {
  std::string out;
  out.reserve(name.size());
  while (!name.empty()) {
    auto decoded = decodeUtf8(name);
    // ASCII and undecodable bytes both fall through to the single-byte copy below, so each pass
    // removes at least one byte and decoding can pick up again at the next one.
    if (decoded && decoded->length > 1) {
      // One cell for one character, whatever its length.
      const auto code = fromUnicode(decoded->ch);
      // The two bytes C3 A9 become the single byte 130, and U+00A0 becomes 255, which reverses
      // bytesToUtf8Name.
      out.push_back(code ? static_cast<char>(*code) : '?');
      // Characters are added to what the caller's string already holds, once for each time they
      // occur.
      if (!code && missing != nullptr) missing->push_back(decoded->ch);
      name.remove_prefix(decoded->length);
      continue;
    }
    out.push_back(name[0]);
    name.remove_prefix(1);
  }
  return out;
}

}  // namespace quarnel::cp437
