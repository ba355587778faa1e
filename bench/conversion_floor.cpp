// The floor for a scripted conversion: what any program that turns a screen
// image into a board file durably must do, and nothing more. In the current
// folder it reads the keys from standard input, the intro screen INTRO.SCR
// and the image img.bsv; writes a board of the image's size to a temporary
// file, syncs it, renames it to img.brd and syncs the folder.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kScreenImageBytes = 4007;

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

}  // namespace

int main() {
  static char keys[256];
  static char intro[kScreenImageBytes + 1];
  static char image[kScreenImageBytes + 1];
  if (readAll(STDIN_FILENO, keys, sizeof keys) < 0 || readFile("INTRO.SCR", intro, sizeof intro) < 0) return 1;
  const long length = readFile("img.bsv", image, sizeof image);
  if (length < 0) return 1;
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int out = ::openat(folder, ".floor-img.brd", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (folder < 0 || out < 0 || ::write(out, image, static_cast<unsigned long>(length)) != length) return 1;
  if (::fsync(out) != 0 || ::close(out) != 0) return 1;
  if (::renameat(folder, ".floor-img.brd", folder, "img.brd") != 0 || ::fsync(folder) != 0) return 1;
  return 0;
}
