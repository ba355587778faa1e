// The real art the tests check against, which lives outside the repository:
// QUARNEL_ART_SAMPLES, or ../shared/art beside the repository root; and the
// field's renderer that draws it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quarnel::testing {

inline std::filesystem::path samplesFolder() {
  if (const char* folder = std::getenv("QUARNEL_ART_SAMPLES"); folder != nullptr && *folder != '\0') return folder;
  return std::filesystem::path(QUARNEL_SOURCE_DIR).parent_path() / "shared" / "art";
}

// Whether the field's renderer, the ansilove command, is there to draw
// reference pictures (the tests that need it skip without it).
inline bool ansiloveInstalled() {
  return !std::string(QUARNEL_ANSILOVE).empty() && std::filesystem::exists(QUARNEL_ANSILOVE);
}

inline std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quarnel::testing
