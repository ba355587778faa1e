// Temporary folders for tests.
#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace quarnel::testing {

TempDir::TempDir() {
  // mkdtemp replaces the six X's in place, so it needs a writable buffer, and `pattern` holds the
  // real name only after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "quarnel-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Errors go into a code that is never looked at, since an exception leaving a destructor would
  // end the test program.
  std::error_code ignored;
  // Make everything writable again so that read-only fixtures go too.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Changing permissions follows links, so a symlink is skipped to leave its target alone. A
    // folder gets its permissions before the increment steps into it.
    if (!it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view bytes) const {
  // Folders within `name` must already exist; opening the stream creates only the file.
  auto file = path_ / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

std::string TempDir::read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The old folder is saved before the body changes it. The current directory belongs to the whole
// process, so nested objects must end in reverse order.
ScopedCurrentDir::ScopedCurrentDir(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

ScopedCurrentDir::~ScopedCurrentDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

void fillFileSystem(const std::filesystem::path& file) {
  const std::string block(4096, 'f');
  FILE* filler = std::fopen(file.c_str(), "wb");
  if (filler == nullptr) throw std::runtime_error("cannot write " + file.string());
  // Without a buffer, each write reaches the system at once and a full disk shows as a short
  // count; with one, bytes could be accepted that never fit.
  std::setvbuf(filler, nullptr, _IONBF, 0);
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  // What did not fit in whole blocks, byte by byte.
  while (std::fputc('f', filler) != EOF) {
  }
  std::fclose(filler);
}

// Looks at direct entries only, in no fixed order, so sort before comparing several names.
// TempDir's own folders lack the leading dot and do not match.
std::vector<std::string> temporaryFilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".quarnel")) found.push_back(entry.path().filename().string());
  return found;
}

}  // namespace quarnel::testing
