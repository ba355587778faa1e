// A copy of a program built here, in a folder of its own: a program that is
// neither installed nor in the build folder it was built in, so that it has
// no intro of its own to fall back on.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace quarnel::testing {

// The copy lives as long as the test process; made once for each program.
inline std::string copyOutsideBuild(const std::string& program) {
  static TempDir folder;
  const std::filesystem::path copy = folder.path() / std::filesystem::path(program).filename();
  if (!std::filesystem::exists(copy)) std::filesystem::copy_file(program, copy);
  return copy.string();
}

}  // namespace quarnel::testing
