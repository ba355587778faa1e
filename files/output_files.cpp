// Output files on POSIX: a temporary file created exclusively beside the
// target collects the bytes and is renamed over the target at close; where
// the new file could not carry what the old one had, the old one is
// rewritten in place with its old bytes kept for a rollback.
#include "files/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "core/run_error.h"
#include "files/file_attributes.h"
#include "files/file_failure.h"
#include "files/file_name.h"
#include "files/file_system_sync.h"
#include "files/kept_bytes.h"
#include "files/temporary_file.h"
#include "files/termination_hold.h"

namespace quarnel {
namespace {

// More links than this in a row are taken for a loop.
constexpr int kMaxLinkHops = 40;

[[noreturn]] void raiseFor(FileStep step, int errnoValue) { raiseFailure(step, errnoValue); }

std::string readLink(const std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) raiseFor(FileStep::Create, errno);
    if (static_cast<std::size_t>(length) < buffer.size()) return {buffer.data(), static_cast<std::size_t>(length)};
    buffer.resize(buffer.size() * 2);
  }
}

// The file a save replaces, as it is now.
struct Target {
  std::string path;
  bool exists = false;
  struct stat info {};  // when it exists
};

// Follows symbolic links in the last part of the name, so that the file a
// link points to is the one replaced and the link itself stays. A link to a
// file that does not exist yet names the file to create.
Target followLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    Target target{std::move(path)};
    if (::lstat(target.path.c_str(), &target.info) != 0) {
      if (errno == ENOENT) return target;
      raiseFor(FileStep::Create, errno);
    }
    if (!S_ISLNK(target.info.st_mode)) {
      target.exists = true;
      return target;
    }
    const std::string link = readLink(target.path);
    path = link.starts_with('/') ? link : parentDirectory(target.path).append("/").append(link);
  }
  raiseFor(FileStep::Create, ELOOP);
}

// The full path that tells two names of the same file apart from others.
std::string fullPathOf(const std::string& path) {
  std::error_code failure;
  const auto absolute = std::filesystem::absolute(path, failure);
  if (failure) raise(err::DeviceUnavailable);  // the current directory cannot be told
  return absolute.lexically_normal().string();
}

// The kernel's own answer to whether the file may be written, without
// touching its content.
void probeWritable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) raiseFor(FileStep::Create, errno);
  ::close(fd);
}

// File systems that cannot sync say so; that is no failure of the file.
bool syncUnsupported(int errnoValue) { return errnoValue == EINVAL || errnoValue == ENOTSUP; }

}  // namespace

// The folder that holds the target, opened so that the temporary file is
// made and renamed by its short name, whatever the length of the path. A
// folder that may be searched but not read is opened for its name alone.
// Files open at the same time in one folder share it, and it is synced once
// for them all.
struct OutputFiles::Folder {
  int fd = -1;
  std::string path;  // as the target's path spells it
  dev_t device = 0;  // of the folder and of every new file made in it
  ino_t inode = 0;

  explicit Folder(std::string directory) : path(std::move(directory)) {
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) raiseFor(FileStep::Create, errno);
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
      device = info.st_dev;
      inode = info.st_ino;
    }
  }
  ~Folder() { ::close(fd); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
};

namespace {

std::string lastPartOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The reasons for which no new file can be made beside the old one while
// the old one itself may still be written.
bool folderRefusesNewFiles(int errnoValue) {
  return errnoValue == EACCES || errnoValue == EPERM || errnoValue == ENOSPC || errnoValue == EDQUOT;
}

}  // namespace

struct OutputFiles::OpenFile {
  // First, so that it is let go last: after the temporary file is gone or in place.
  TerminationHold hold;
  int fd = -1;
  std::shared_ptr<const Folder> folder;  // of the target; set once the file is under way
  std::string tempName;    // in that folder; removed unless it has taken the target's place
  std::string targetName;  // the target's own name in that folder
  std::unique_ptr<KeptBytes> kept;  // set when the target is rewritten in place
  bool written = false;    // some bytes have gone to `fd`
  std::string targetPath;  // the file that the close replaces, links followed
  std::string fullPath;    // the same file under another number is refused
  bool targetExisted = false;
  bool synced = false;         // made durable in a commit
  bool renamed = false;        // put in place by a rename, so its folder is to be synced
  std::uint64_t openedAs = 0;  // its place in the order of opening
  dev_t device = 0;  // of the target, links followed, when it exists
  ino_t inode = 0;
  std::vector<char> buffer;  // as long as the record length
  std::size_t fill = 0;

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { discard(); }

  // Leaves the target as it was: the temporary file removed, or the old
  // bytes put back into a target rewritten in place.
  void discard() noexcept {
    if (kept && fd >= 0 && written) kept->putBack(fd);
    kept.reset();
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!tempName.empty()) ::unlinkat(folder->fd, tempName.c_str(), 0);
    tempName.clear();
    folder.reset();
  }

  // The file system the bytes go to: the folder's for a new file.
  dev_t bytesDevice() const { return kept ? device : folder->device; }

  bool isSameFileAs(const OpenFile& other) const {
    if (fullPath == other.fullPath) return true;
    return targetExisted && other.targetExisted && device == other.device && inode == other.inode;
  }
};

namespace {

// The steps of a save after the appends, in this order. Each raises on
// failure; the caller then abandons the file, which leaves the old one.

void writeBytes(OutputFiles::OpenFile& file, std::string_view bytes) {
  if (!bytes.empty()) file.written = true;
  const ErrorCode failure = writeEverything(file.fd, bytes);
  if (failure != err::None) throw RunError(failure, errno);
}

void writeOut(OutputFiles::OpenFile& file) {
  writeBytes(file, std::string_view(file.buffer.data(), file.fill));
  file.fill = 0;
}

void finish(OutputFiles::OpenFile& file) {
  writeOut(file);
  if (file.kept) {
    // The new bytes may be fewer than the old ones.
    const off_t end = ::lseek(file.fd, 0, SEEK_CUR);
    file.written = true;
    if (end < 0 || ::ftruncate(file.fd, end) != 0) raiseFor(FileStep::Write, errno);
  }
}

// The errno of a failed sync, 0 for none.
int syncError(const OutputFiles::OpenFile& file) noexcept {
  return ::fsync(file.fd) != 0 && !syncUnsupported(errno) ? errno : 0;
}

// True when the folder must be synced for it.
bool putInPlace(OutputFiles::OpenFile& file) {
  if (file.kept) {
    // Complete and on disk: the old bytes are no longer needed.
    file.kept.reset();
    return false;
  }
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) raiseFor(FileStep::Commit, errno);
  const int folderFd = file.folder->fd;
  if (::renameat(folderFd, file.tempName.c_str(), folderFd, file.targetName.c_str()) != 0)
    raiseFor(FileStep::Commit, errno);
  file.tempName.clear();
  return true;
}

using FileSlot = std::unique_ptr<OutputFiles::OpenFile>;

// Runs a step on the file in `slot`; a failure abandons the file, leaving
// the slot empty, and is raised.
template <typename Step>
auto onFile(FileSlot& slot, Step step) {
  try {
    return step(*slot);
  } catch (const RunError&) {
    slot.reset();
    throw;
  }
}

// As onFile, with the failure noted in `result` instead.
template <typename Step>
void noteFailure(OutputFiles::Outcome& result, FileSlot& slot, Step step) noexcept {
  try {
    onFile(slot, step);
  } catch (const RunError& failure) {
    result = {failure.code(), failure.systemError()};
  }
}

// The safe replace: a new file beside the target that takes its place at
// close. False, with nothing left behind, when that file could not stand in
// for `old`: the target has other names (hard links), or its owner, group,
// mode or extended attributes cannot be given to a new file, or the folder
// takes no new file while the target itself may be written.
bool startReplacement(OutputFiles::OpenFile& file, const struct stat* old) {
  if (old != nullptr && old->st_nlink > 1) return false;
  // A file with nothing to carry gets what any new file gets: 0666 less the
  // umask, or what the folder's default access list says.
  const int fd = createTemporaryFile(file.folder->fd, file.tempName, old == nullptr ? 0666 : 0600);
  if (fd < 0) {
    if (old != nullptr && folderRefusesNewFiles(errno)) return false;
    raiseFor(FileStep::Create, errno);
  }
  file.fd = fd;
  if (old == nullptr || carryAttributes(*old, file.targetPath, fd)) return true;
  ::close(fd);
  file.fd = -1;
  ::unlinkat(file.folder->fd, file.tempName.c_str(), 0);
  file.tempName.clear();
  return false;
}

// Rewriting the target itself, which keeps everything it carries; its old
// bytes are kept first, so that a failure puts them back.
void startInPlace(OutputFiles::OpenFile& file) {
  const int fd = ::openat(file.folder->fd, file.targetName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) raiseFor(FileStep::Create, errno);
  file.fd = fd;
  file.kept = KeptBytes::keep(fd, file.folder->fd);
}

// The target of `path`, links followed, noted in `file`.
Target findTarget(OutputFiles::OpenFile& file, const std::string& path) {
  Target target = followLinks(path);
  file.targetPath = target.path;
  file.targetName = lastPartOf(target.path);
  if (target.exists) {
    file.targetExisted = true;
    file.device = target.info.st_dev;
    file.inode = target.info.st_ino;
  }
  return target;
}

// Only a plain file is ever replaced; a read-only one is refused by its
// bits too, since the kernel lets the superuser write anything.
void refuseUnwritable(const Target& target) {
  if (!target.exists) return;
  if (S_ISDIR(target.info.st_mode)) raiseFor(FileStep::Create, EISDIR);
  if (!S_ISREG(target.info.st_mode)) raise(err::PathFileAccessError);
  if ((target.info.st_mode & S_IWUSR) == 0) raiseFor(FileStep::Create, EACCES);
  probeWritable(target.path);
}

// Makes the new file, or readies the old one to be rewritten in place.
void startFile(OutputFiles::OpenFile& file, const Target& target) {
  if (!startReplacement(file, target.exists ? &target.info : nullptr)) startInPlace(file);
}

}  // namespace

OutputFiles::OutputFiles() = default;
OutputFiles::~OutputFiles() { abandonAll(); }

void OutputFiles::open(int number, const ByteString& name) { openPath(number, checkFileName(name, NameUse::Output)); }

std::unique_ptr<OutputFiles::OpenFile> OutputFiles::newFile(std::size_t bufferSize) {
  try {
    auto file = std::make_unique<OpenFile>();
    file->buffer.resize(std::max<std::size_t>(bufferSize, 1));
    return file;
  } catch (const std::bad_alloc&) {
    raise(err::OutOfMemory);
  }
}

void OutputFiles::openPath(int number, const std::string& path) {
  if (!inRange(number)) raise(err::BadFileNameOrNumber);
  if (files_[static_cast<std::size_t>(number)]) raise(err::FileAlreadyOpen);

  std::unique_ptr<OpenFile> file = newFile(kBufferSize);
  const Target target = findTarget(*file, path);
  file->fullPath = fullPathOf(file->targetPath);
  if (isOpenElsewhere(*file)) raise(err::FileAlreadyOpen);
  refuseUnwritable(target);
  file->folder = folderFor(parentDirectory(file->targetPath));
  startFile(*file, target);

  file->openedAs = ++opened_;
  files_[static_cast<std::size_t>(number)] = std::move(file);
}

void OutputFiles::append(int number, const ByteString& bytes) {
  OpenFile& file = boundFile(number);
  std::size_t taken = 0;
  while (taken < bytes.size()) {
    if (file.fill == file.buffer.size()) onFile(files_[static_cast<std::size_t>(number)], writeOut);
    const std::size_t count = std::min(file.buffer.size() - file.fill, bytes.size() - taken);
    std::memcpy(file.buffer.data() + file.fill, bytes.data() + taken, count);
    file.fill += count;
    taken += count;
  }
}

void OutputFiles::close(int number) {
  if (!isOpen(number)) return;
  FileSlot& slot = files_[static_cast<std::size_t>(number)];
  onFile(slot, finish);
  onFile(slot, [](OpenFile& file) {
    if (const int error = syncError(file)) raiseFor(FileStep::Write, error);
  });
  // Makes the rename itself last; a folder that cannot be synced is left as it is.
  if (onFile(slot, putInPlace)) ::fsync(slot->folder->fd);
  slot.reset();
}

OutputFiles::Destination OutputFiles::stagePath(const std::string& path, std::string_view bytes,
                                               const DestinationCheck& check) {
  try {
    // Room for this one, doubled as it runs out: the pushes below then cannot fail.
    if (staged_.size() == staged_.capacity()) staged_.reserve(std::max<std::size_t>(16, 2 * staged_.size()));
    stagedResults_.reserve(staged_.capacity());
  } catch (const std::bad_alloc&) {
    raise(err::OutOfMemory);
  }
  // Written at once, not through the buffer.
  FileSlot file = newFile(0);
  const Target target = findTarget(*file, path);
  file->folder = folderFor(parentDirectory(file->targetPath));
  Destination destination{file->folder->device, file->folder->inode, file->targetName,
                          file->targetExisted,  file->device,        file->inode};
  check(destination);
  refuseUnwritable(target);
  startFile(*file, target);
  file->openedAs = ++opened_;

  onFile(file, [bytes](OpenFile& staged) {
    writeBytes(staged, bytes);
    finish(staged);
  });
  staged_.push_back(std::move(file));
  stagedResults_.emplace_back();
  return destination;
}

std::vector<OutputFiles::Outcome> OutputFiles::commitStaged() noexcept {
  // For the whole commit, whatever file is let go meanwhile.
  const TerminationHold hold;
  std::vector<FileSlot> files = std::move(staged_);
  std::vector<Outcome> results = std::move(stagedResults_);
  staged_.clear();
  stagedResults_.clear();

  // One sync per file system, through the file opened first there, whose
  // descriptor has seen every failure since; each file on its own where that
  // sync is not enough or says something failed.
  for (std::size_t at = 0; at < files.size(); ++at) {
    if (!files[at] || files[at]->synced) continue;
    const dev_t device = files[at]->bytesDevice();
    const auto sameDevice = [&](std::size_t other) { return files[other] && files[other]->bytesDevice() == device; };
    std::size_t first = at;
    for (std::size_t other = at + 1; other < files.size(); ++other)
      if (sameDevice(other) && files[other]->openedAs < files[first]->openedAs) first = other;
    const bool whole = device != 0 && syncWholeFileSystem(files[first]->fd);
    for (std::size_t other = at; other < files.size(); ++other) {
      if (!sameDevice(other)) continue;
      files[other]->synced = true;
      if (whole) continue;
      if (const int error = syncError(*files[other])) {
        results[other] = {errorForFailure(FileStep::Write, error), error};
        files[other].reset();
      }
    }
  }

  for (std::size_t at = 0; at < files.size(); ++at) {
    if (files[at]) noteFailure(results[at], files[at], [](OpenFile& file) { file.renamed = putInPlace(file); });
  }
  // Each folder once (once for each run of files in it): the renames in it last with it.
  const Folder* lastSynced = nullptr;
  for (const FileSlot& file : files) {
    if (!file || !file->renamed || file->folder.get() == lastSynced) continue;
    lastSynced = file->folder.get();
    ::fsync(lastSynced->fd);
  }
  return results;
}

void OutputFiles::closeAll() {
  for (int number = kFirstNumber; number <= kLastNumber; ++number) close(number);
}

void OutputFiles::abandonAll() noexcept {
  for (auto& file : files_) file.reset();
  staged_.clear();
  stagedResults_.clear();
}

bool OutputFiles::isOpen(int number) const {
  return inRange(number) && files_[static_cast<std::size_t>(number)] != nullptr;
}

bool OutputFiles::anyOpen() const {
  return std::any_of(files_.begin(), files_.end(), [](const auto& file) { return file != nullptr; });
}

bool OutputFiles::isOpenElsewhere(const OpenFile& file) const {
  const auto same = [&](const FileSlot& other) { return other && file.isSameFileAs(*other); };
  return std::any_of(files_.begin(), files_.end(), same);
}

std::shared_ptr<const OutputFiles::Folder> OutputFiles::folderFor(const std::string& directory) const {
  for (const auto& other : files_)
    if (other && other->folder->path == directory) return other->folder;
  // Files staged one after another are mostly in one folder.
  if (!staged_.empty() && staged_.back() && staged_.back()->folder->path == directory) return staged_.back()->folder;
  return std::make_shared<const Folder>(directory);
}

OutputFiles::OpenFile& OutputFiles::boundFile(int number) {
  if (!isOpen(number)) raise(err::BadFileNameOrNumber);
  return *files_[static_cast<std::size_t>(number)];
}

}  // namespace quarnel
