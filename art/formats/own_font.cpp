// The VGA font is known by its fingerprint (FNV-1a, 64 bits, of its 4,096
// bytes), taken from the field's renderer's drawing of all 256 glyphs.
#include "art/formats/own_font.h"

namespace quarnel {
namespace {

constexpr std::uint64_t kVgaFontFingerprint = 0xfeebf5ab10e9d6f0;
constexpr int kVgaFontHeight = 16;

std::uint64_t fingerprint(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3;
  return hash;
}

bool isStandardFont(std::span<const std::uint8_t> font, int height) {
  return height == kVgaFontHeight && font.size() == 256u * kVgaFontHeight && fingerprint(font) == kVgaFontFingerprint;
}

}  // namespace

void noteOwnFont(std::span<const std::uint8_t> font, int fontHeight, std::vector<std::string>& warnings) {
  if (!font.empty() && !isStandardFont(font, fontHeight))
    warnings.emplace_back("the file's own font cannot be carried; the image shows the standard glyphs");
}

}  // namespace quarnel
