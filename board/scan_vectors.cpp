// The scan with x86 vector instructions (AVX2), 32 cells at a time: the
// glyph table as a small hash that byte shuffles look up, the attribute
// rules as comparisons, and no branch on what the picture holds.
#include "board/scan_ways.h"
#include "board/vector_target.h"

#if QUARNEL_VECTORS

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "board/glyph_rows.h"

namespace quarnel {
namespace {

using glyph_rows::GlyphRule;

// The glyph table as a hash of 32 slots, looked up with byte shuffles: a
// glyph's slot is its low four bits, XORed with a displacement chosen for
// its high four bits, in one of two tables of 16 that the high four bits
// also choose. The displacements are searched at compile time so that no
// two glyphs of the table share a slot; a slot holds its glyph, to tell the
// glyph from others that land there, and the glyph's element.
constexpr int kSlots = 32;

struct GlyphHash {
  // By high four bits: bit 4 the table, bits 0-3 the XOR; stored XORed with
  // the high four bits in place, so that XORing the whole glyph code in
  // gives the slot.
  std::array<std::uint8_t, 16> displacement{};
  std::array<std::uint8_t, kSlots> glyph{};
  std::array<std::uint8_t, kSlots> element{};
  bool complete = false;
};

// The low four bits of the table's glyphs, as a set of 16 bits, for each
// high four bits.
using LowSets = std::array<std::uint16_t, 16>;

constexpr std::uint32_t slotsOf(std::uint16_t lows, int displacement, int table) {
  std::uint32_t slots = 0;
  for (int low = 0; low < 16; ++low)
    if ((lows >> low & 1) != 0) slots |= std::uint32_t{1} << ((low ^ displacement) + 16 * table);
  return slots;
}

// Places the groups order[i..] one after another, each into the first free
// table and displacement; backs up when a group finds no room.
constexpr bool placeGroups(const LowSets& lows, const std::array<int, 16>& order, int i, std::uint32_t used,
                           std::array<std::uint8_t, 16>& displacement) {
  if (i == 16) return true;
  const int high = order[static_cast<std::size_t>(i)];
  if (lows[static_cast<std::size_t>(high)] == 0) return placeGroups(lows, order, i + 1, used, displacement);
  for (int table = 0; table < 2; ++table) {
    for (int xorValue = 0; xorValue < 16; ++xorValue) {
      const std::uint32_t slots = slotsOf(lows[static_cast<std::size_t>(high)], xorValue, table);
      if ((used & slots) != 0) continue;
      displacement[static_cast<std::size_t>(high)] = static_cast<std::uint8_t>(table << 4 | xorValue);
      if (placeGroups(lows, order, i + 1, used | slots, displacement)) return true;
    }
  }
  return false;
}

constexpr GlyphHash buildGlyphHash() {
  LowSets lows{};
  for (const glyph_rows::GlyphEntry& row : glyph_rows::kGlyphTable)
    lows[row.glyph >> 4] = static_cast<std::uint16_t>(lows[row.glyph >> 4] | 1 << (row.glyph & 15));
  // The largest groups first, which finds a packing quickly.
  std::array<int, 16> order{};
  for (int i = 0; i < 16; ++i) order[static_cast<std::size_t>(i)] = i;
  auto size = [&lows](int high) { return std::popcount(lows[static_cast<std::size_t>(high)]); };
  for (std::size_t i = 0; i < 16; ++i)
    for (std::size_t j = i + 1; j < 16; ++j)
      if (size(order[j]) > size(order[i])) {
        const int swap = order[i];
        order[i] = order[j];
        order[j] = swap;
      }
  GlyphHash hash;
  hash.complete = placeGroups(lows, order, 0, 0, hash.displacement);
  std::array<bool, kSlots> used{};
  for (const glyph_rows::GlyphEntry& row : glyph_rows::kGlyphTable) {
    const int slot = (row.glyph & 15) ^ hash.displacement[row.glyph >> 4];
    hash.glyph[static_cast<std::size_t>(slot)] = row.glyph;
    hash.element[static_cast<std::size_t>(slot)] = row.element;
    used[static_cast<std::size_t>(slot)] = true;
  }
  // An empty slot holds a glyph code that never lands there, so that no
  // glyph finds it.
  for (int slot = 0; slot < kSlots; ++slot) {
    if (used[static_cast<std::size_t>(slot)]) continue;
    for (int code = 0; code < 256; ++code) {
      if (((code & 15) ^ hash.displacement[code >> 4]) == slot) continue;
      hash.glyph[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(code);
      break;
    }
  }
  for (int high = 0; high < 16; ++high)
    hash.displacement[static_cast<std::size_t>(high)] =
        static_cast<std::uint8_t>(hash.displacement[static_cast<std::size_t>(high)] ^ high << 4);
  return hash;
}
alignas(32) constexpr GlyphHash kGlyphHash = buildGlyphHash();
static_assert(kGlyphHash.complete, "the glyph table's glyphs fit no 32-slot hash");

// The text element code by background (the attribute's high four bits).
constexpr std::array<std::uint8_t, 16> buildTextElements() {
  std::array<std::uint8_t, 16> codes{};
  for (int background = 0; background < 16; ++background)
    codes[static_cast<std::size_t>(background)] = glyph_rows::textElementCode(background * 16);
  return codes;
}
alignas(16) constexpr std::array<std::uint8_t, 16> kTextElements = buildTextElements();

constexpr int kSpaceGlyph = glyph_rows::glyphWithRule(GlyphRule::textOnColouredBackground);
constexpr int kShadeGlyph = glyph_rows::glyphWithRule(GlyphRule::element20OnAttribute0x20);
static_assert(kSpaceGlyph >= 0 && kShadeGlyph >= 0, "the vector scan knows one glyph of each attribute rule");

constexpr int kBlockCells = 32;
// A row's 60 cells as two blocks of 32 that overlap by four cells; those
// four are classified twice, the same way.
constexpr int kSecondBlock = kBoardColumns - kBlockCells;

QUARNEL_AVX2_INLINE __m256i broadcast16(const std::uint8_t* bytes) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

QUARNEL_AVX2_INLINE __m256i bytes(int value) { return _mm256_set1_epi8(static_cast<char>(value)); }

// Classifies the 32 cells at `cells` (64 screen bytes) into the 32 tiles at
// `tiles`; returns a bit for each cell with a smiling face.
QUARNEL_AVX2_INLINE std::uint32_t classifyBlock(const std::uint8_t* cells, std::uint8_t* tiles) {
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells));
  const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + 32));
  const __m256i lowByte = _mm256_set1_epi16(0x00FF);
  const __m256i firstGlyphs = _mm256_and_si256(first, lowByte);
  const __m256i secondGlyphs = _mm256_and_si256(second, lowByte);

  // Glyphs and attributes apart, a byte per cell; packing mixes the order
  // of eight-cell quarters, and unpacking at the end mixes it back.
  const __m256i glyph = _mm256_packus_epi16(firstGlyphs, secondGlyphs);
  const __m256i attribute = _mm256_packus_epi16(_mm256_srli_epi16(first, 8), _mm256_srli_epi16(second, 8));
  const __m256i smiling = _mm256_cmpeq_epi8(glyph, bytes(kSmileyGlyph));
  const auto smileys = static_cast<std::uint32_t>(_mm256_movemask_epi8(smiling));

  const __m256i nibble = bytes(0x0F);
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(glyph, 4), nibble);
  const __m256i displacement = _mm256_shuffle_epi8(broadcast16(kGlyphHash.displacement.data()), high);
  const __m256i slot = _mm256_xor_si256(displacement, glyph);
  // Bit 4 of the slot, the table, moved to bit 7 where the blend looks.
  const __m256i secondTable = _mm256_slli_epi16(slot, 3);
  const __m256i slotGlyph = _mm256_blendv_epi8(_mm256_shuffle_epi8(broadcast16(kGlyphHash.glyph.data()), slot),
                                               _mm256_shuffle_epi8(broadcast16(kGlyphHash.glyph.data() + 16), slot),
                                               secondTable);
  __m256i element = _mm256_blendv_epi8(_mm256_shuffle_epi8(broadcast16(kGlyphHash.element.data()), slot),
                                       _mm256_shuffle_epi8(broadcast16(kGlyphHash.element.data() + 16), slot),
                                       secondTable);
  const __m256i listed = _mm256_cmpeq_epi8(slotGlyph, glyph);

  const __m256i background = _mm256_and_si256(_mm256_srli_epi16(attribute, 4), nibble);
  const __m256i textElement = _mm256_shuffle_epi8(broadcast16(kTextElements.data()), background);
  const __m256i onBlack = _mm256_cmpeq_epi8(background, _mm256_setzero_si256());
  const __m256i spaceAsText = _mm256_andnot_si256(onBlack, _mm256_cmpeq_epi8(glyph, bytes(kSpaceGlyph)));
  const __m256i shade = _mm256_and_si256(_mm256_cmpeq_epi8(glyph, bytes(kShadeGlyph)),
                                         _mm256_cmpeq_epi8(attribute, bytes(glyph_rows::kShadeAttribute)));
  element = _mm256_blendv_epi8(element, bytes(glyph_rows::kShadeElement), shade);

  // An element of its own with the attribute as colour, or a text element
  // with the glyph as colour.
  const __m256i own = _mm256_andnot_si256(spaceAsText, listed);
  const __m256i tileElement = _mm256_blendv_epi8(textElement, element, own);
  const __m256i tileColour = _mm256_blendv_epi8(glyph, attribute, own);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(tiles), _mm256_unpacklo_epi8(tileElement, tileColour));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(tiles + 32), _mm256_unpackhi_epi8(tileElement, tileColour));
  return smileys;
}

// The last cell of a block with a smiling face, from classifyBlock's bits,
// which come in the packed order of eight-cell quarters: 0, 2, 1, 3.
int lastSmileyIn(std::uint32_t packedBits) {
  const std::uint32_t inCellOrder =
      (packedBits & 0xFF0000FF) | (packedBits >> 8 & 0x0000FF00) | (packedBits << 8 & 0x00FF0000);
  return 31 - std::countl_zero(inCellOrder);
}

// All rows; returns the tile number of the last smiling face, 1 when none.
QUARNEL_AVX2 int classifyRows(const std::uint8_t* screen, std::uint8_t* tiles) {
  int smileyTile = tileNumber(0, 0);
  for (int row = 0; row < kBoardRows; ++row) {
    const std::uint8_t* cells = screen + static_cast<std::ptrdiff_t>(row * kScreenImageColumns * 2);
    std::uint8_t* rowTiles = tiles + static_cast<std::ptrdiff_t>(row * kBoardColumns * 2);
    const std::uint32_t left = classifyBlock(cells, rowTiles);
    const std::uint32_t right = classifyBlock(cells + kSecondBlock * 2, rowTiles + kSecondBlock * 2);
    if (right != 0) {
      smileyTile = tileNumber(kSecondBlock + lastSmileyIn(right), row);
    } else if (left != 0) {
      smileyTile = tileNumber(lastSmileyIn(left), row);
    }
  }
  return smileyTile;
}

}  // namespace

ScanResult scanBoardByVectors(ScreenImage screen) {
  ScanResult result;
  placeSmiley(result, classifyRows(screen.data(), reinterpret_cast<std::uint8_t*>(result.tiles.data())));
  return result;
}

}  // namespace quarnel

#else

namespace quarnel {

ScanResult scanBoardByVectors(ScreenImage screen) { return scanBoardByTable(screen); }

}  // namespace quarnel

#endif
