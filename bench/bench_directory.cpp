// Creating and removing the benchmarks' temporary directories.
#include "bench/bench_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace quarnel::bench {

BenchDirectory::BenchDirectory(const std::string& parent) {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string base = !parent.empty() ? parent : tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  const std::string pattern = base + "/quarnel-bench-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  path_ = name.data();
}

BenchDirectory::~BenchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void BenchDirectory::addImageNames(int count) const {
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/B%07d.BSV", i);
    const int fd = ::open((path_ + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      std::perror("creating a listing file");
      std::exit(1);
    }
    ::close(fd);
  }
  // Thousands of new entries wait in the file system's journal; written out
  // now, they do not slow the board files that later figures write.
  ::sync();
}

const BenchDirectory& imageNameDirectory(int count) {
  static std::map<int, std::unique_ptr<BenchDirectory>> made;
  auto& slot = made[count];
  if (!slot) {
    slot = std::make_unique<BenchDirectory>();
    slot->addImageNames(count);
  }
  return *slot;
}

}  // namespace quarnel::bench
