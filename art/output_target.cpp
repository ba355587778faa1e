// Output names, the check against the call's inputs, and the writing.
#include "art/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "art/art_image.h"
#include "core/message_catalogue.h"
#include "core/run_error.h"
#include "files/output_files.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// The device and inode pair identifies a file whatever path leads to it, so hard links and
// symbolic links to one file compare equal. Returns false, with `identity` left as it was, when
// the path cannot be looked up, as for an output that does not exist yet.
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
    // A pipe or terminal may take fewer bytes than offered, so the loop moves on by the count
    // taken until none are left; empty `bytes` make no call at all.
    const ssize_t count = ::write(STDOUT_FILENO, at, left);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) throw ArtError(std::string("cannot write to standard output: ") + std::strerror(errno));
    at += count;
    left -= static_cast<std::size_t>(count);
  }
}

// A RunError from the output files is turned into an ArtError that names the path, so callers have
// one error type to handle.
void writeFile(const std::string& path, const std::string& bytes) {
  constexpr int kNumber = OutputFiles::kFirstNumber;
  try {
    OutputFiles files;
    files.openPath(kNumber, path);
    files.append(kNumber, bytes);
    files.close(kNumber);
  } catch (const RunError& failure) {
    throw ArtError("cannot write " + path + ": " + std::string(errorMessage(failure.code())));
  }
}

}  // namespace

OutputOption outputOption(const std::string& path) {
  std::error_code failure;
  // The error code overload makes a path that cannot be looked up count as no folder instead of
  // throwing.
  return {path, path != kStandardOutput && !path.empty() && fs::is_directory(path, failure)};
}

std::string outputPathFor(const std::string& input, const OutputOption& option, const std::string& extension) {
  if (!option.path.empty() && !option.folder) return option.path;
  fs::path name = fs::path(input).filename();
  name.replace_extension(extension);
  // With no option, "art/a.ans" and ".bsv" give "art/a.bsv"; an input without a folder gives a
  // bare name, relative to the current folder.
  if (option.path.empty()) return (fs::path(input).parent_path() / name).string();
  return (fs::path(option.path) / name).string();
}

OutputGuard::OutputGuard(const std::vector<std::string>& inputs) {
  std::error_code failure;
  currentFolder_ = fs::current_path(failure);
  for (const std::string& input : inputs) {
    std::pair<dev_t, ino_t> identity;
    // An input that cannot be looked up has no identity to keep, but its name is still guarded
    // below.
    if (identityOf(input, identity)) inputFiles_.insert(identity);
    inputPaths_.insert(normalPath(input));
  }
}

// The same file under every spelling of its name that needs no look at the disk.
std::string OutputGuard::normalPath(const std::string& path) const {
  // An absolute `path` replaces the current folder in this join. From /work, both "a.bsv" and
  // "x/../a.bsv" become "/work/a.bsv".
  return (currentFolder_ / path).lexically_normal().string();
}

void OutputGuard::check(const std::string& path, const std::string& normal) const {
  std::pair<dev_t, ino_t> identity;
  const bool exists = identityOf(path, identity);
  // The name catches a file that is not on the disk, the identity one reached through a link or
  // another spelling.
  if (inputPaths_.contains(normal) || (exists && inputFiles_.contains(identity)))
    throw ArtError("the output " + path + " would replace an input; name another with -o");
  if (writtenPaths_.contains(normal) || (exists && writtenFiles_.contains(identity)))
    throw ArtError("the output " + path + " was written for another input of this call; name another with -o");
}

void OutputGuard::write(const std::string& path, const std::string& bytes) {
  if (path == kStandardOutput) {
    writeStandardOutput(bytes);
    return;
  }
  const std::string normal = normalPath(path);
  check(path, normal);
  writeFile(path, bytes);
  // The identity is taken after the write, since a new file has none before it. A write that
  // throws records nothing, so the same name may be tried again.
  std::pair<dev_t, ino_t> identity;
  if (identityOf(path, identity)) writtenFiles_.insert(identity);
  writtenPaths_.insert(normal);
}

}  // namespace quarnel
