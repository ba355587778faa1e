// Where a converted file goes, and writing it there: through the safe
// replace of board files, or to standard output, never over an input.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "art/picture/art_image.h"
#include "core/run_error.h"
#include "files/output_files.h"

namespace quarnel {

// The output name that means standard output.
inline constexpr std::string_view kStandardOutput = "-";

// The -o option as given: empty for none, "-", a folder, or a file.
struct OutputOption {
  std::string path;
  bool folder = false;  // an existing folder, looked at once for the whole batch
};
// A path that ends in "/" names a folder, made (with the folders above it)
// when it is not there; raises ArtError with the system's reason when it
// cannot be made, or when the path names a file that is none.
OutputOption outputOption(const std::string& path);

// The reason a file could not be written, in the system's words when the
// system gave one ("No space left on device", "File too large").
std::string fileFailureReason(ErrorCode code, int systemError);

// Standard output gone or failing: nothing more written there could reach
// anyone, so the batch ends.
class StandardOutputLost : public ArtError {
 public:
  using ArtError::ArtError;
};
// Writes all of `bytes` to standard output; raises StandardOutputLost.
void writeStandardOutput(const std::string& bytes);

// The output for `input`: beside it with its extension replaced by
// `extension` (".bsv"), in the folder the option names, or the option itself.
std::string outputPathFor(const std::string& input, const OutputOption& option, std::string_view extension);

// The outputs of one call, written in groups with the safe replace of board
// files and the syncs shared across a group; and the files that no output
// may replace: every input, and every output already written (two inputs
// that would write one output are a mistake, not a replace). Two outputs
// are the same when their folders are the same folder and their names the
// same, links followed, whether or not the file exists yet.
class BatchOutputs {
 public:
  // Outputs in one group, at most: each keeps a file descriptor or two open
  // until its group is put in place, so fewer where the process may have
  // fewer files open (the soft limit of RLIMIT_NOFILE when the outputs are made).
  static constexpr std::size_t kMaxGroupSize = 1024;
  static std::size_t groupSize();
  // Told of an output that could not be put in place: the input it was
  // for, and the reason. Its file of that name stays as it was.
  using FailureReport = std::function<void(const std::string& input, const std::string& reason)>;

  // `inputs`, the call's files, are read at the first output to a file and
  // must last until then.
  BatchOutputs(const std::vector<std::string>& inputs, FailureReport report);
  // Outputs not yet put in place are dropped, their files as they were.
  ~BatchOutputs() = default;
  BatchOutputs(const BatchOutputs&) = delete;
  BatchOutputs& operator=(const BatchOutputs&) = delete;

  // Writes `bytes`, made from `input`, to `path`: standard output at once; a
  // file once its group is full, or at finish. Raises
  // ArtError with the reason, leaving any file of that name as it was, for
  // what can be told now; later failures go to the report.
  void write(const std::string& input, const std::string& path, const std::string& bytes);
  // Puts every output still waiting in place.
  void finish();
  // Drops every output still waiting, its file as it was, at once.
  void drop() noexcept;

 private:
  using FileIdentity = std::pair<dev_t, ino_t>;
  using NameInFolder = std::tuple<dev_t, ino_t, std::string>;
  struct Waiting {
    std::string input;
    std::string path;
  };
  void noteInputs();
  void check(const std::string& path, const OutputFiles::Destination& destination) const;
  void commitGroup();

  // Noted when the first file is to be written, not before: the files are
  // being converted by then, and need not wait for it.
  const std::vector<std::string>& inputs_;
  bool inputsNoted_ = false;
  std::set<FileIdentity> inputFiles_;
  std::set<NameInFolder> missingInputs_;  // inputs that are not there, which no output may become
  std::set<FileIdentity> writtenFiles_;   // outputs written over a file that was there
  std::set<NameInFolder> writtenNames_;
  FailureReport report_;
  OutputFiles files_;
  std::size_t groupSize_;
  std::vector<Waiting> waiting_;  // staged, in the order of staging
};

}  // namespace quarnel
