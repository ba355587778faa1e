// Whole-screen image files for tests.
#include "support/screen_files.h"

#include <stdexcept>

#include "support/temp_dir.h"

namespace quarnel::testing {

namespace {
constexpr std::size_t kHeaderBytes = 7;
}

std::string wholeScreenImage(const TextScreen& screen) {
  std::string file("\xFD\x00\xB8\x00\x00\xA0\x0F", kHeaderBytes);
  for (std::uint8_t byte : screen.bytes()) file.push_back(static_cast<char>(byte));
  return file;
}

TextScreen screenOfImageFile(const std::filesystem::path& file) {
  const std::string bytes = TempDir::read(file);
  if (bytes.size() < kHeaderBytes + kScreenBytes) throw std::runtime_error("not a whole screen: " + file.string());
  TextScreen screen;
  for (int i = 0; i < kScreenBytes; ++i)
    screen.set(i, static_cast<std::uint8_t>(bytes[kHeaderBytes + static_cast<std::size_t>(i)]));
  return screen;
}

}  // namespace quarnel::testing
