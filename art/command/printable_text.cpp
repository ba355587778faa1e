// Escaping byte by byte, UTF-8 told by the decoder the terminal code uses:
// the locale's idea of a character does not matter, only what a terminal
// would do with the bytes.
#include "art/command/printable_text.h"

#include <cstdint>

#include "screen/cp437.h"

namespace quarnel {
namespace {

void addEscaped(std::string& out, std::uint8_t byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (byte) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\v': out += "\\v"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    case 0x1B: out += "\\e"; return;
    case '\\': out += "\\\\"; return;
    default: break;
  }
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The length of the printable UTF-8 character of two bytes or more at the
// start of `text`, 0 for none: C1 controls (U+0080-U+009F) are not, since
// some terminals act on them as on ESC sequences.
std::size_t printableCharacterLength(std::string_view text) {
  const auto decoded = cp437::decodeUtf8(text);
  if (!decoded || decoded->length < 2 || decoded->ch <= 0x9F) return 0;
  return decoded->length;
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<std::uint8_t>(text.front());
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += text.front();
      text.remove_prefix(1);
      continue;
    }
    const std::size_t length = byte >= 0x80 ? printableCharacterLength(text) : 0;
    if (length == 0) {
      addEscaped(out, byte);
      text.remove_prefix(1);
      continue;
    }
    out.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace quarnel
