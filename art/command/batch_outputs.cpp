// Output names, the check against the call's inputs, and the writing.
#include "art/command/batch_outputs.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "art/formats/art_file.h"
#include "core/message_catalogue.h"
#include "core/run_error.h"
#include "files/descriptor_table.h"
#include "files/file_name.h"
#include "files/file_failure.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// Descriptors kept for standard streams, the inputs being read, the folders
// and whatever libraries open.
constexpr std::size_t kSpareDescriptors = 64;

std::string cannotWrite(const std::string& path, ErrorCode code, int systemError) {
  return "cannot write " + path + ": " + fileFailureReason(code, systemError);
}

// What a path names that is neither a file nor a folder, for the reason.
const char* kindOf(fs::file_type type) {
  // Called only for something that exists and is neither a folder nor a regular file, as
  // outputOption() has dealt with those; the default covers whatever type the library cannot tell.
  switch (type) {
    case fs::file_type::fifo: return "a pipe";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    default: return "not a regular file";
  }
}

}  // namespace

// A nonzero system error wins over the code, so the code is looked at only when the system gave no
// reason.
std::string fileFailureReason(ErrorCode code, int systemError) {
  if (systemError != 0) return std::strerror(systemError);
  // The one refusal of the file layer that carries no reason of the system's.
  if (code == err::PathFileAccessError) return "not a regular file";
  return std::string(errorMessage(code));
}

void writeStandardOutput(const std::string& bytes) {
  if (writeEverything(STDOUT_FILENO, bytes) != err::None)
    throw StandardOutputLost(std::string("cannot write to standard output: ") + std::strerror(errno));
}

OutputOption outputOption(const std::string& path) {
  // Both are settled before the file system is touched. Only the exact text "-" counts, so "./-"
  // still names a file.
  if (path.empty() || path == kStandardOutput) return {path, false};
  std::error_code failure;
  if (path.ends_with('/')) {
    // The call's return value is no test, since it is false for a folder that is already there;
    // only the error code tells a failure.
    fs::create_directories(path, failure);
    if (failure) throw ArtError("cannot make the folder " + path + ": " + failure.message());
    return {path, true};
  }
  // Links are followed here. A path that is not there, or cannot be looked at, passes both tests
  // below and is taken as a file name, so any trouble with it shows when the output is written.
  const fs::file_status status = fs::status(path, failure);
  if (fs::is_directory(status)) return {path, true};
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw ArtError("-o " + path + " is " + kindOf(status.type()) +
                   ", not a file or a folder; -o - writes to standard output");
  return {path, false};
}

std::string outputPathFor(const std::string& input, const OutputOption& option, std::string_view extension) {
  // Every input gets this same path. When it is a file, check() refuses the second output, so one
  // name never silently takes two products.
  if (!option.path.empty() && !option.folder) return option.path;
  fs::path name = fs::path(input).filename();
  // Only the last extension goes: with ".bsv", "in/logo.v2.ans" becomes "in/logo.v2.bsv", or
  // "out/logo.v2.bsv" when the option names the folder "out".
  name.replace_extension(extension);
  if (option.path.empty()) return (fs::path(input).parent_path() / name).string();
  return (fs::path(option.path) / name).string();
}

// Allows two descriptors for each output after the spare ones: a limit of 1024 gives (1024 - 64) /
// 2 = 480. Limits below 66 are caught first, because the unsigned subtraction would wrap below 64
// and 64 or 65 would give 0, a size that write() never meets. A size of 1 puts each output in
// place as soon as it is staged.
std::size_t BatchOutputs::groupSize() {
  constexpr rlim_t kSpare = kSpareDescriptors;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1;
  if (limit.rlim_cur == RLIM_INFINITY) return kMaxGroupSize;
  if (limit.rlim_cur < kSpare + 2) return 1;
  return std::min<std::size_t>(kMaxGroupSize, (limit.rlim_cur - kSpare) / 2);
}

BatchOutputs::BatchOutputs(const std::vector<std::string>& inputs, FailureReport report)
    : inputs_(inputs), report_(std::move(report)), groupSize_(groupSize()) {
  // Made now, before the batch's threads start: a group's outputs stay open together.
  growDescriptorTable(groupSize_ + kSpareDescriptors);
}

// Files are known by device and inode, so an input is recognised under another path or through a
// link. An input that is missing has no inode, and is noted as its folder's identity plus its
// name.
void BatchOutputs::noteInputs() {
  inputsNoted_ = true;
  for (const std::string& input : inputs_) {
    struct stat info {};
    if (::stat(input.c_str(), &info) == 0) {
      inputFiles_.insert({info.st_dev, info.st_ino});
      continue;
    }
    // Not there: no output of this call may be made under its name either.
    if (::stat(parentDirectory(input).c_str(), &info) == 0)
      missingInputs_.insert({info.st_dev, info.st_ino, fs::path(input).filename().string()});
  }
}

// A destination's own device and inode count only when it exists. The name is tested either way:
// with two inputs for one new file, the first is perhaps only staged, and its noted name is what
// stops the second. Neither written set is emptied by a commit, so the test holds across groups.
void BatchOutputs::check(const std::string& path, const OutputFiles::Destination& destination) const {
  const NameInFolder name{destination.folderDevice, destination.folderInode, destination.name};
  const FileIdentity file{destination.device, destination.inode};
  if ((destination.exists && inputFiles_.contains(file)) || missingInputs_.contains(name))
    throw ArtError("the output " + path + " would replace an input; name another with -o");
  if (writtenNames_.contains(name) || (destination.exists && writtenFiles_.contains(file)))
    throw ArtError("the output " + path + " was written for another input of this call; name another with -o");
}

// Standard output skips the input check and the groups. For a file, the names are noted only after
// staging succeeds, so a refused output neither takes its name nor joins the group.
void BatchOutputs::write(const std::string& input, const std::string& path, const std::string& bytes) {
  if (path == kStandardOutput) {
    writeStandardOutput(bytes);
    return;
  }
  // Must come before the first staging, while no output of this call can yet have replaced an
  // input or filled a missing one's name.
  if (!inputsNoted_) noteInputs();
  OutputFiles::Destination destination;
  try {
    destination = files_.stagePath(path, bytes, [&](const OutputFiles::Destination& place) { check(path, place); });
  } catch (const RunError& failure) {
    throw ArtError(cannotWrite(path, failure.code(), failure.systemError()));
  }
  // One entry for each staged output, in the same order, because commitGroup() pairs them with the
  // results by position.
  waiting_.push_back({input, path});
  writtenNames_.insert({destination.folderDevice, destination.folderInode, std::move(destination.name)});
  if (destination.exists) writtenFiles_.insert({destination.device, destination.inode});
  // Equality is enough, as one output is added at a time and a commit empties the list.
  if (waiting_.size() == groupSize_) commitGroup();
}

// By now write() has returned for these outputs, so a failure goes to the report instead of being
// thrown, and the loop carries on to the other results.
void BatchOutputs::commitGroup() {
  const std::vector<OutputFiles::Outcome> results = files_.commitStaged();
  for (std::size_t at = 0; at < waiting_.size(); ++at) {
    const OutputFiles::Outcome& result = results[at];
    if (result.code != err::None)
      report_(waiting_[at].input, cannotWrite(waiting_[at].path, result.code, result.systemError));
  }
  waiting_.clear();
}

// Takes the last, part-filled group: with 1100 files and groups of 480, write() has committed 960
// and 140 are left.
void BatchOutputs::finish() { commitGroup(); }

// Reaches only what is staged; groups committed earlier stay in place.
void BatchOutputs::drop() noexcept {
  files_.abandonAll();
  waiting_.clear();
}

}  // namespace quarnel
