// The real art the tests check against, which lives outside the repository:
// QUARNEL_ART_SAMPLES, or ../shared/art beside the repository root.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace quarnel::testing {

inline std::filesystem::path samplesFolder() {
  if (const char* folder = std::getenv("QUARNEL_ART_SAMPLES"); folder != nullptr && *folder != '\0') return folder;
  return std::filesystem::path(QUARNEL_SOURCE_DIR).parent_path() / "shared" / "art";
}

inline std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quarnel::testing
