// The floor for an import: what any program that puts its outputs durably
// in place must do for each file, and nothing more. Each FILE is read whole
// and written as it is to a temporary file in FOLDER; one sync makes them
// all durable, each is renamed to its own name there, and the folder is
// synced so that the renames last.
//
//   durable_floor FOLDER FILE...
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kLargestFile = 16 * 1024 * 1024;

std::string nameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: durable_floor FOLDER FILE...\n");
    return 2;
  }
  const int folder = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return 1;
  // Left as it is, untouched: only what a file fills is ever touched.
  const std::unique_ptr<char[]> bytes(new char[kLargestFile]);
  std::vector<std::string> names;
  for (int at = 2; at < argc; ++at) {
    const int in = ::open(argv[at], O_RDONLY | O_CLOEXEC);
    if (in < 0) return 1;
    const ssize_t length = ::read(in, bytes.get(), kLargestFile);
    ::close(in);
    if (length < 0) return 1;
    names.push_back(nameOf(argv[at]));
    const std::string temporary = ".floor-" + names.back();
    const int out = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0 || ::write(out, bytes.get(), static_cast<std::size_t>(length)) != length) return 1;
    ::close(out);
  }
  if (::syncfs(folder) != 0) return 1;
  for (const std::string& name : names) {
    const std::string temporary = ".floor-" + name;
    if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) return 1;
  }
  if (::fsync(folder) != 0) return 1;
  ::close(folder);
  return 0;
}
