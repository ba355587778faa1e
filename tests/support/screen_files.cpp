// Whole-screen image files for tests.
#include "support/screen_files.h"

#include <stdexcept>

#include "core/run_error.h"
#include "files/screen_image.h"
#include "support/temp_dir.h"

namespace quarnel::testing {

namespace {
// One marker byte and three two-byte words: 1 + 3 * 2 = 7.
constexpr std::size_t kHeaderBytes = 7;
}

namespace {
// Keeps the low 16 bits, low byte first: 0xB800 becomes 00 B8.
void appendWord(std::string& to, int value) {
  to.push_back(static_cast<char>(value & 0xFF));
  to.push_back(static_cast<char>((value >> 8) & 0xFF));
}
}  // namespace

std::string imageHeader(int segment, int offset, int length, char marker) {
  std::string header(1, marker);
  appendWord(header, segment);
  appendWord(header, offset);
  appendWord(header, length);
  return header;
}

std::string wholeScreenImage(const TextScreen& screen) {
  std::string file = imageHeader(0xB800, 0, kScreenBytes);
  for (std::uint8_t byte : screen.bytes()) file.push_back(static_cast<char>(byte));
  return file;
}

TextScreen knownScreen() {
  TextScreen screen;
  // Values fall from 255 to 56 and start again every 200 bytes, so 0, 7 and the space, 32, never
  // occur.
  for (int i = 0; i < kScreenBytes; ++i) screen.set(i, static_cast<std::uint8_t>(255 - i % 200));
  return screen;
}

TextScreen knownScreenWith(int at, const std::string& bytes) {
  TextScreen screen = knownScreen();
  for (std::size_t i = 0; i < bytes.size(); ++i) screen.set(at + static_cast<int>(i), static_cast<std::uint8_t>(bytes[i]));
  return screen;
}

TextScreen screenOfImage(const std::string& image) {
  // Only the length is checked: the header's contents are skipped unread, and bytes beyond the
  // screen are ignored.
  if (image.size() < kHeaderBytes + kScreenBytes) throw std::runtime_error("not a whole-screen image");
  TextScreen screen;
  for (int i = 0; i < kScreenBytes; ++i)
    screen.set(i, static_cast<std::uint8_t>(image[kHeaderBytes + static_cast<std::size_t>(i)]));
  return screen;
}

TextScreen screenOfImageFile(const std::filesystem::path& file) { return screenOfImage(TempDir::read(file)); }

// Only a RunError becomes a result; other exceptions pass through to the test. An empty result
// means the load raised nothing.
std::optional<ErrorCode> loadError(TextScreen& screen, const std::string& name) {
  try {
    loadScreenImage(screen, name);
  } catch (const RunError& error) {
    return error.code();
  }
  return std::nullopt;
}

}  // namespace quarnel::testing
