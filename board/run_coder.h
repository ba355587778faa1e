// The loop of the run-length coder, shared by its portable and its vector
// form; each form brings the two steps that its instructions do best.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/byte_string.h"
#include "board/tile.h"
#include "board/tile_coding.h"

namespace quarnel::run_coder {

// One bit per tile, set where a tile starts a run: tile 1, every tile that
// differs from the one before it, or every tile with the option. Tile i is
// bit i % 64 of word i / 64; the bits past the last tile are 0.
inline constexpr int kWordTiles = 64;
inline constexpr int kWords = (kTileCount + kWordTiles - 1) / kWordTiles;
using RunStarts = std::array<std::uint64_t, kWords>;

// Within a word the tiles are looked at eight at a time: a group where
// every tile starts a run (a noisy picture) or none does (a long run) costs
// one comparison.
inline constexpr int kGroup = 8;
inline constexpr unsigned kEveryTileStarts = 0xFF;
// Below this many run starts in a word, its runs are written one by one.
inline constexpr int kManyStarts = 32;

inline void markEveryTile(RunStarts& starts) {
  constexpr int kInLastWord = kTileCount - (kWords - 1) * kWordTiles;
  starts.fill(~std::uint64_t{0});
  if constexpr (kInLastWord < kWordTiles) starts.back() = (std::uint64_t{1} << kInLastWord) - 1;
}

// The worst case, one run per tile, and room for a group's runs of one to
// be written whole even at the end.
inline constexpr std::size_t kRunBytes = kTileCount * kTileRunLength + kGroup * kTileRunLength;
using RunBuffer = std::array<char, kRunBytes>;

inline char* appendRun(char* to, int count, Tile tile) {
  to[0] = byteChar(static_cast<std::uint8_t>(count));
  to[1] = byteChar(tile.element);
  to[2] = byteChar(tile.colour);
  return to + kTileRunLength;
}

// `count` equal tiles, as runs of 255 and what is left.
inline char* appendRuns(char* to, int count, Tile tile) {
  for (; count > kMaxRunCount; count -= kMaxRunCount) to = appendRun(to, kMaxRunCount, tile);
  return count > 0 ? appendRun(to, count, tile) : to;
}

// The runs of all tiles into `runs`; returns the end of what was written.
// `Steps` gives markRunStarts(tiles, starts), for a grid that is coded with
// compression, and appendRunsOfOne(to, tiles), which writes eight runs of
// one (24 bytes).
template <class Steps>
[[gnu::always_inline]] inline char* codeRuns(const Tile* tiles, bool noCompression, RunBuffer& runs) {
  RunStarts starts;
  if (noCompression) {
    markEveryTile(starts);
  } else {
    Steps::markRunStarts(tiles, starts);
  }
  char* end = runs.data();
  int open = 0;  // the first tile of the run not written yet
  for (int word = 0; word < kWords; ++word) {
    std::uint64_t wordMarks = starts[static_cast<std::size_t>(word)];
    if (wordMarks == ~std::uint64_t{0}) {
      // Sixty-four tiles that each start a run: the open run ends at the
      // first, and the last stays open.
      const int first = word * kWordTiles;
      end = appendRuns(end, first - open, tiles[open]);
      const Tile* const last = tiles + first + kWordTiles - 1;
      for (const Tile* group = tiles + first; group < last; group += kGroup) end = Steps::appendRunsOfOne(end, group);
      end -= kTileRunLength;
      open = first + kWordTiles - 1;
      continue;
    }
    if (std::popcount(wordMarks) < kManyStarts) {
      // Few runs start here: one after another, with the branches of a
      // single loop for the whole word.
      for (const int first = word * kWordTiles; wordMarks != 0; wordMarks &= wordMarks - 1) {
        const int i = first + std::countr_zero(wordMarks);
        end = appendRuns(end, i - open, tiles[open]);
        open = i;
      }
      continue;
    }
    // Many runs: the word's groups from its low byte up, those of tiles
    // that all start runs written together.
    for (int group = word * kWordTiles; wordMarks != 0; group += kGroup, wordMarks >>= kGroup) {
      auto marks = static_cast<unsigned>(wordMarks) & kEveryTileStarts;
      if (marks == 0) continue;
      if (marks == kEveryTileStarts) {
        // The open run ends here, the group's first seven tiles are runs of
        // one, and its last stays open. After a group like this one the
        // open run is a single tile, and goes with them.
        if (open != group - 1) {
          end = appendRuns(end, group - open, tiles[open]);
          end = Steps::appendRunsOfOne(end, tiles + group) - kTileRunLength;
        } else {
          end = Steps::appendRunsOfOne(end, tiles + open);
        }
        open = group + kGroup - 1;
        continue;
      }
      for (; marks != 0; marks &= marks - 1) {
        const int i = group + std::countr_zero(marks);
        end = appendRuns(end, i - open, tiles[open]);
        open = i;
      }
    }
  }
  return appendRuns(end, kTileCount - open, tiles[open]);
}

}  // namespace quarnel::run_coder
