// The glyph table and the conversions between program bytes and UTF-8.
#include "screen/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace quarnel {
namespace {

TEST(Cp437, EveryGlyphIsAVisibleCharacter) {
  for (int g = 0; g < 256; ++g) {
    const char32_t ch = cp437::toUnicode(static_cast<std::uint8_t>(g));
    EXPECT_TRUE(ch >= 0x20 && !(ch >= 0x7F && ch < 0xA0)) << "glyph " << g;
  }
}

TEST(Cp437, BlanksAndKnownGlyphs) {
  struct Case { int glyph; char32_t ch; };
  for (auto c : {Case{0, U' '}, Case{1, U'\u263A'}, Case{2, U'\u263B'}, Case{27, U'\u2190'}, Case{32, U' '},
                 Case{65, U'A'}, Case{127, U'\u2302'}, Case{130, U'\u00E9'}, Case{132, U'\u00E4'},
                 Case{176, U'\u2591'}, Case{219, U'\u2588'}, Case{255, U' '}}) {
    EXPECT_EQ(cp437::toUnicode(static_cast<std::uint8_t>(c.glyph)), c.ch) << "glyph " << c.glyph;
  }
}

TEST(Cp437, UpperHalfRoundTrips) {
  for (int g = 128; g < 255; ++g) {
    auto back = cp437::fromUnicode(cp437::toUnicode(static_cast<std::uint8_t>(g)));
    ASSERT_TRUE(back.has_value()) << g;
    EXPECT_EQ(*back, g);
  }
  EXPECT_FALSE(cp437::fromUnicode(U'\u20AC').has_value());  // the euro sign is not in the page
}

TEST(Cp437, Utf8DecodingRefusesMalformedForms) {
  EXPECT_EQ(cp437::decodeUtf8("\xC3\xA9")->ch, U'\u00E9');
  EXPECT_EQ(cp437::decodeUtf8("\xE2\x98\xBA")->length, 3u);
  for (const char* bad : {"\xC3", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80", "\xE2\x98"})
    EXPECT_FALSE(cp437::decodeUtf8(bad).has_value()) << bad;
}

TEST(Cp437, NamesConvertBothWays) {
  EXPECT_EQ(cp437::bytesToUtf8Name("caf\x82.bsv"), "caf\xC3\xA9.bsv");
  EXPECT_EQ(cp437::utf8NameToBytes("caf\xC3\xA9.bsv"), "caf\x82.bsv");
  // Bytes that are not UTF-8 stand for themselves; a character the page
  // lacks is one "?", whatever its length.
  EXPECT_EQ(cp437::utf8NameToBytes("a\xFF" "b"), "a\xFF" "b");
  EXPECT_EQ(cp437::utf8NameToBytes("\xE2\x82\xAC" "uro\xF0\x9F\x98\x80.bsv"), "?uro?.bsv");
  // A drawn symbol is its code, one cell as well.
  EXPECT_EQ(cp437::utf8NameToBytes("\xE2\x98\xBA.bsv"), "\x01.bsv");
}

}  // namespace
}  // namespace quarnel
