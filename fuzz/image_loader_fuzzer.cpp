// Fuzzes the image loader with any file bytes behind any header: the screen
// must end up holding exactly the data bytes that fall inside it, and
// nothing else may change.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "core/run_error.h"
#include "files/screen_image.h"

namespace quarnel {
namespace {

// A screen whose every byte differs from its neighbours, so that a byte
// put in the wrong place shows.
std::unique_ptr<TextScreen> patternedScreen() {
  auto screen = std::make_unique<TextScreen>();
  for (int offset = 0; offset < kScreenBytes; ++offset)
    screen->set(offset, static_cast<std::uint8_t>(offset * 37 + 11));
  return screen;
}

// What loading `file` must leave in `screen`, and whether it must fail:
// every data byte that the file holds and whose address lies in the screen
// lands there; a file shorter than its header or its data fails with 54.
bool expectLoad(TextScreen& screen, const std::string& file) {
  if (file.size() < kScreenImageHeaderBytes) return false;
  std::uint8_t header[kScreenImageHeaderBytes];
  for (int i = 0; i < kScreenImageHeaderBytes; ++i) header[i] = static_cast<std::uint8_t>(file[i]);
  const ScreenImageHeader decoded = decodeScreenImageHeader(header);
  const std::int64_t start =
      std::int64_t{decoded.loadSegment} * 16 + decoded.loadOffset - kTextScreenAddress;
  const std::size_t present = file.size() - kScreenImageHeaderBytes;
  const std::size_t landed = std::min<std::size_t>(decoded.dataLength, present);
  for (std::size_t i = 0; i < landed; ++i) {
    const std::int64_t offset = start + static_cast<std::int64_t>(i);
    if (offset >= 0 && offset < kScreenBytes)
      screen.set(static_cast<int>(offset), static_cast<std::uint8_t>(file[kScreenImageHeaderBytes + i]));
  }
  return present >= decoded.dataLength;
}

}  // namespace
}  // namespace quarnel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarnel;
  static fuzz::ScratchDir scratch("image");
  static const std::string imagePath = scratch / "image.bsv";

  const std::string file(reinterpret_cast<const char*>(data), size);
  fuzz::ScratchDir::write(imagePath, file);

  auto screen = patternedScreen();
  auto expected = patternedScreen();
  const bool shouldLoad = expectLoad(*expected, file);

  bool loaded = true;
  try {
    loadScreenImage(*screen, imagePath);
  } catch (const RunError& error) {
    if (error.code() != err::BadFileMode) fuzz::fail("the loader raised an error other than 54 for a readable file");
    loaded = false;
  }
  if (loaded != shouldLoad) fuzz::fail(shouldLoad ? "a complete image was refused" : "a short image raised no error");
  if (!(*screen == *expected)) fuzz::fail("the screen does not hold exactly the image's data bytes");
  return 0;
}
