// The run coder with x86 vector instructions (AVX2): run starts marked 32
// tiles at a time, and eight runs of one written with two byte shuffles.
#include "board/coding_ways.h"
#include "board/vector_target.h"

#if QUARNEL_VECTORS

#include <immintrin.h>

#include <array>
#include <cstdint>

namespace quarnel {
namespace {

constexpr char kOut = static_cast<char>(0x80);  // a shuffle position that gives 0

struct VectorSteps {
  // A bit for each of the 32 tiles from `first`: set where a tile differs
  // from the one before it, with `previous` the 16 tiles from first - 1.
  QUARNEL_AVX2 static std::uint32_t differences(const std::uint8_t* first, __m256i previous) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + 32));
    const __m256i highPrevious = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + 30));
    // One byte per tile, 0xFF where it equals the one before; the packing
    // mixes the order of eight-tile quarters and the permute mends it.
    const __m256i same = _mm256_permute4x64_epi64(
        _mm256_packs_epi16(_mm256_cmpeq_epi16(low, previous), _mm256_cmpeq_epi16(high, highPrevious)), 0xD8);
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(same));
  }

  QUARNEL_AVX2 static void markRunStarts(const Tile* tiles, run_coder::RunStarts& starts) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(tiles);
    constexpr int kBlock = 32;
    constexpr int kWholeBlocks = kTileCount / kBlock;
    static_assert(kWholeBlocks < 2 * run_coder::kWords, "the last block's tiles have a place");
    std::array<std::uint32_t, 2 * run_coder::kWords> blockBits{};
    // The tiles before the first sixteen: no tile, then the first fifteen.
    const __m256i firstSixteen = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i shifted =
        _mm256_alignr_epi8(firstSixteen, _mm256_permute2x128_si256(firstSixteen, firstSixteen, 0x08), 14);
    blockBits[0] = differences(bytes, shifted) | 1U;
    for (int block = 1; block < kWholeBlocks; ++block) {
      const std::uint8_t* first = bytes + 2 * block * kBlock;
      const __m256i previous = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first - 2));
      blockBits[static_cast<std::size_t>(block)] = differences(first, previous);
    }
    for (int i = kWholeBlocks * kBlock; i < kTileCount; ++i)
      if (!(tiles[i] == tiles[i - 1])) blockBits[kWholeBlocks] |= 1U << (i % kBlock);
    for (int word = 0; word < run_coder::kWords; ++word)
      starts[static_cast<std::size_t>(word)] =
          std::uint64_t{blockBits[static_cast<std::size_t>(2 * word)]} |
          std::uint64_t{blockBits[static_cast<std::size_t>(2 * word + 1)]} << 32;
  }

  QUARNEL_AVX2 static char* appendRunsOfOne(char* to, const Tile* tiles) {
    const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tiles));
    // Each tile's two bytes after a count byte of 1.
    const __m128i front = _mm_shuffle_epi8(
        pairs, _mm_setr_epi8(kOut, 0, 1, kOut, 2, 3, kOut, 4, 5, kOut, 6, 7, kOut, 8, 9, kOut));
    const __m128i back = _mm_shuffle_epi8(
        pairs, _mm_setr_epi8(10, 11, kOut, 12, 13, kOut, 14, 15, kOut, kOut, kOut, kOut, kOut, kOut, kOut, kOut));
    const __m128i frontCounts = _mm_setr_epi8(1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1);
    const __m128i backCounts = _mm_setr_epi8(0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_or_si128(front, frontCounts));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), _mm_or_si128(back, backCounts));
    return to + run_coder::kGroup * kTileRunLength;
  }
};

}  // namespace

QUARNEL_AVX2_FLATTEN char* codeRunsByVectors(const TileGrid& grid, bool noCompression, run_coder::RunBuffer& runs) {
  return run_coder::codeRuns<VectorSteps>(grid.data(), noCompression, runs);
}

}  // namespace quarnel

#else

namespace quarnel {

char* codeRunsByVectors(const TileGrid& grid, bool noCompression, run_coder::RunBuffer& runs) {
  return codeRunsPortable(grid, noCompression, runs);
}

}  // namespace quarnel

#endif
