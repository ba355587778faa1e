// The floor for a scripted conversion: what any program that turns a screen
// image into a board file durably must do, and nothing more. In the current
// folder it reads the keys from standard input, the intro screen INTRO.SCR
// and the image img.bsv; writes a board of the image's size to a temporary
// file, gives it the owner, mode and extended attributes of the board it
// replaces (as a replacement that keeps what the old file carried must),
// syncs it, renames it to img.brd and syncs the folder.
#include <fcntl.h>
#include <stdio.h>  // renameat
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int kScreenImageBytes = 4007;
constexpr const char* kBoard = "img.brd";
constexpr const char* kTemporary = ".floor-img.brd";

// Reads the whole of `fd` into `bytes`; the count, or -1.
long readAll(int fd, char* bytes, long room) {
  long filled = 0;
  for (long count; (count = ::read(fd, bytes + filled, static_cast<unsigned long>(room - filled))) > 0;)
    filled += count;
  return filled;
}

long readFile(const char* name, char* bytes, long room) {
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const long count = readAll(fd, bytes, room);
  ::close(fd);
  return count;
}

// Owner, mode and extended attributes of the old board, given to the new one.
bool carryAttributes(const struct stat& old, int out) {
  struct stat now {};
  if (::fstat(out, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(out, old.st_uid, old.st_gid) != 0)
    return false;
  if (::fchmod(out, old.st_mode & 07777) != 0) return false;
  static char names[4096];
  static char value[4096];
  const ssize_t length = ::listxattr(kBoard, names, sizeof names);
  for (ssize_t at = 0; at < length;) {
    const char* name = names + at;
    const ssize_t size = ::getxattr(kBoard, name, value, sizeof value);
    if (size < 0 || ::fsetxattr(out, name, value, static_cast<unsigned long>(size), 0) != 0) return false;
    while (names[at] != '\0') ++at;
    ++at;
  }
  return true;
}

}  // namespace

int main() {
  static char keys[256];
  static char intro[kScreenImageBytes + 1];
  static char image[kScreenImageBytes + 1];
  if (readAll(STDIN_FILENO, keys, sizeof keys) < 0 || readFile("INTRO.SCR", intro, sizeof intro) < 0) return 1;
  const long length = readFile("img.bsv", image, sizeof image);
  if (length < 0) return 1;
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat old {};
  const bool replaces = ::fstatat(folder, kBoard, &old, AT_SYMLINK_NOFOLLOW) == 0;
  const int out = ::openat(folder, kTemporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, replaces ? 0600 : 0666);
  if (folder < 0 || out < 0 || (replaces && !carryAttributes(old, out))) return 1;
  if (::write(out, image, static_cast<unsigned long>(length)) != length) return 1;
  if (::fsync(out) != 0 || ::close(out) != 0) return 1;
  if (::renameat(folder, kTemporary, folder, kBoard) != 0 || ::fsync(folder) != 0) return 1;
  return 0;
}
