// The image loader: copies a screen image file into the text screen at the
// address that the file's own header records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/byte_string.h"
#include "screen/text_screen.h"

namespace quarnel {

// A screen image file starts with this header, then `dataLength` data bytes.
struct ScreenImageHeader {
  std::uint8_t marker = 0xFD;  // read, never compared
  std::uint16_t loadSegment = 0xB800;
  std::uint16_t loadOffset = 0;
  std::uint16_t dataLength = 0;
};
inline constexpr int kScreenImageHeaderBytes = 7;
// The memory address of the first byte of the text screen.
inline constexpr std::int64_t kTextScreenAddress = 0xB8000;

ScreenImageHeader decodeScreenImageHeader(const std::uint8_t (&bytes)[kScreenImageHeaderBytes]);
// The header's 7 bytes as a file holds them.
ByteString encodeScreenImageHeader(const ScreenImageHeader& header);

// Where a header's data goes: the first `before` data bytes fall below the
// text screen, the next `landing` land at screen byte `landAt`, the `after`
// bytes behind them fall beyond it. The three add up to the data length.
struct ScreenImagePlacement {
  std::int64_t before = 0;
  std::int64_t landing = 0;
  std::int64_t landAt = 0;
  std::int64_t after = 0;
};
ScreenImagePlacement placeScreenImageData(const ScreenImageHeader& header);

// What landing a screen image's data came to.
struct LandedScreenImage {
  ScreenImageHeader header;
  ScreenImagePlacement place;
  std::size_t dataPresent = 0;  // the data bytes the file holds after its header
};
// Lands the data bytes of the screen image `file` (its header, then its
// data) whose address falls inside the text screen there, as far as the
// file holds them; nothing else on the screen changes. `file` holds the
// whole header.
LandedScreenImage landScreenImage(TextScreen& screen, std::span<const std::uint8_t> file);

// Loads the screen image file `name` (program bytes, checked as a name for
// the loader). Data bytes whose address falls inside the text screen land
// there; the others are read and dropped. Nothing else changes: not the
// cursor, not the colours, not the cells outside the data.
// Raises 52, 5, 64, 68 from the name check; 53, 76, 75, 70, 7, 57 when the
// file cannot be opened (a directory, a FIFO or a device gives 75); 54 when
// the header or the data is short, after the data bytes read have landed.
void loadScreenImage(TextScreen& screen, const ByteString& name);

// The same for a file the program names itself, by its path on disk: no
// name check, the errors of opening and reading as above.
void loadScreenImageFile(TextScreen& screen, const std::string& path);

}  // namespace quarnel
