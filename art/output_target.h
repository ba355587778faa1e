// Where a converted file goes, and writing it there: through the safe
// replace of board files, or to standard output, never over an input.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/input_file.h"

namespace quarnel {

// The output name that means standard output.
inline constexpr std::string_view kStandardOutput = "-";

// The -o option as given: empty for none, "-", a folder, or a file.
struct OutputOption {
  std::string path;
  bool folder = false;  // an existing folder, looked at once for the whole batch
};
OutputOption outputOption(const std::string& path);

// The output for `input`: beside it with its extension replaced by
// `extension` (".bsv"), in the folder the option names, or the option itself.
std::string outputPathFor(const std::string& input, const OutputOption& option, const std::string& extension);

// The files of one call that no output may replace: every input, and every
// output already written (two inputs that would write one output are a
// mistake, not a replace).
class OutputGuard {
 public:
  explicit OutputGuard(const std::vector<std::string>& inputs);

  // Writes `bytes` to `path` (or standard output); raises ArtError with the
  // reason, leaving any file of that name as it was.
  void write(const std::string& path, const std::string& bytes);

 private:
  void check(const std::string& path, const std::string& normal) const;
  std::string normalPath(const std::string& path) const;

  std::filesystem::path currentFolder_;
  std::set<std::pair<dev_t, ino_t>> inputFiles_;
  std::set<std::string> inputPaths_;
  std::set<std::pair<dev_t, ino_t>> writtenFiles_;
  std::set<std::string> writtenPaths_;
};

}  // namespace quarnel
