// Fuzz helpers: input decisions, scratch folders and findings.
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace quarnel::fuzz {

void fail(std::string_view what) {
  std::fprintf(stderr, "fuzz finding: %.*s\n", static_cast<int>(what.size()), what.data());
  // Aborting runs no destructors, so a ScratchDir alive at this point stays on disk.
  std::abort();
}

std::string FuzzInput::bytes(std::size_t limit) {
  // With 10 bytes, 7 of them taken and a limit of 31, this gives 3; the next call returns an empty
  // string.
  const std::size_t count = std::min(limit, size_ - std::min(at_, size_));
  std::string taken(reinterpret_cast<const char*>(data_ + at_), count);
  at_ += count;
  return taken;
}

ScratchDir::ScratchDir(std::string_view label) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/quarnel-fuzz-" +
                        std::string(label) + "-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer that ends in NUL.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) fail("cannot make a scratch folder");
  path_ = buffer.data();
}

ScratchDir::~ScratchDir() {
  // With an error_code a failed removal does not throw out of the destructor, which would end the
  // process.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot write a scratch file");
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One call may take only part of the bytes, so the next starts at `done`; a result of 0 fails
    // too, or the loop might never end.
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) fail("cannot write a scratch file");
    done += static_cast<std::size_t>(wrote);
  }
  ::close(fd);
}

}  // namespace quarnel::fuzz
