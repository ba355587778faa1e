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

namespace quarnel {
namespace {

namespace fs = std::filesystem;

bool identityOf(const std::string& path, std::pair<dev_t, ino_t>& identity) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  identity = {info.st_dev, info.st_ino};
  return true;
}

void writeStandardOutput(const std::string& bytes) {
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t count = ::write(STDOUT_FILENO, at, left);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) throw ArtError(std::string("cannot write to standard output: ") + std::strerror(errno));
    at += count;
    left -= static_cast<std::size_t>(count);
  }
}

std::string cannotWrite(const std::string& path, ErrorCode code) {
  return "cannot write " + path + ": " + std::string(errorMessage(code));
}

std::string writtenForAnother(const std::string& path) {
  return "the output " + path + " was written for another input of this call; name another with -o";
}

// A number no output of the group holds.
int freeNumber(const OutputFiles& files) {
  int number = OutputFiles::kFirstNumber;
  while (files.isOpen(number)) ++number;
  return number;
}

}  // namespace

OutputOption outputOption(const std::string& path) {
  std::error_code failure;
  return {path, path != kStandardOutput && !path.empty() && fs::is_directory(path, failure)};
}

std::string outputPathFor(const std::string& input, const OutputOption& option, const std::string& extension) {
  if (!option.path.empty() && !option.folder) return option.path;
  fs::path name = fs::path(input).filename();
  name.replace_extension(extension);
  if (option.path.empty()) return (fs::path(input).parent_path() / name).string();
  return (fs::path(option.path) / name).string();
}

std::size_t OutputGuard::groupSize() {
  // Kept for standard streams, the input being read, the folders and whatever libraries open.
  constexpr rlim_t kSpare = 64;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1;
  if (limit.rlim_cur == RLIM_INFINITY) return kMaxGroupSize;
  if (limit.rlim_cur < kSpare + 2) return 1;
  return std::min<std::size_t>(kMaxGroupSize, (limit.rlim_cur - kSpare) / 2);
}

OutputGuard::OutputGuard(const std::vector<std::string>& inputs, FailureReport report)
    : report_(std::move(report)), files_(std::make_unique<OutputFiles>()), groupSize_(groupSize()) {
  std::error_code failure;
  currentFolder_ = fs::current_path(failure);
  for (const std::string& input : inputs) {
    std::pair<dev_t, ino_t> identity;
    if (identityOf(input, identity)) inputFiles_.insert(identity);
    inputPaths_.insert(normalPath(input));
  }
}

OutputGuard::~OutputGuard() = default;

// The same file under every spelling of its name that needs no look at the disk.
std::string OutputGuard::normalPath(const std::string& path) const {
  return (currentFolder_ / path).lexically_normal().string();
}

void OutputGuard::check(const std::string& path, const std::string& normal) {
  std::pair<dev_t, ino_t> identity;
  const bool exists = identityOf(path, identity);
  if (inputPaths_.contains(normal) || (exists && inputFiles_.contains(identity)))
    throw ArtError("the output " + path + " would replace an input; name another with -o");
  if (writtenPaths_.contains(normal)) throw ArtError(writtenForAnother(path));
  if (!exists) return;
  // Only a file that exists can be one written before under another name;
  // the outputs written since the last such look are looked at now.
  for (const std::string& written : unidentified_) {
    std::pair<dev_t, ino_t> writtenIdentity;
    if (identityOf(written, writtenIdentity)) writtenFiles_.insert(writtenIdentity);
  }
  unidentified_.clear();
  if (writtenFiles_.contains(identity)) throw ArtError(writtenForAnother(path));
}

void OutputGuard::write(const std::string& input, const std::string& path, const std::string& bytes) {
  if (path == kStandardOutput) {
    writeStandardOutput(bytes);
    return;
  }
  const std::string normal = normalPath(path);
  check(path, normal);
  const int number = freeNumber(*files_);
  try {
    files_->openPath(number, path, bytes.size());  // the whole file in one write
    files_->append(number, bytes);
    files_->stage(number);
  } catch (const RunError& failure) {
    // Only an output of this call can be open: this one under another name.
    if (failure.code() == err::FileAlreadyOpen) throw ArtError(writtenForAnother(path));
    throw ArtError(cannotWrite(path, failure.code()));
  }
  waiting_.push_back({input, path});
  writtenPaths_.insert(normal);
  if (waiting_.size() == groupSize_) commitGroup();
}

void OutputGuard::commitGroup() {
  const std::vector<ErrorCode> results = files_->commitStaged();
  for (std::size_t at = 0; at < waiting_.size(); ++at) {
    const Waiting& output = waiting_[at];
    if (results[at] != err::None) {
      report_(output.input, cannotWrite(output.path, results[at]));
      continue;
    }
    unidentified_.push_back(output.path);
  }
  waiting_.clear();
}

void OutputGuard::finish() { commitGroup(); }

}  // namespace quarnel
