// A fresh folder under the system's temporary directory, removed with
// everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // Writes `bytes` to the file `name` inside the folder and returns its path.
  std::filesystem::path write(std::string_view name, std::string_view bytes) const;
  // Reads a whole file back as bytes.
  static std::string read(const std::filesystem::path& file);

 private:
  std::filesystem::path path_;
};

// Makes `dir` the current directory for the lifetime of the object.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::filesystem::path& dir);
  ~ScopedCurrentDir();
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

 private:
  std::filesystem::path previous_;
};

// Writes `file` until the file system that holds it has no room for another byte.
void fillFileSystem(const std::filesystem::path& file);

// The program's temporary files (".quarnel-..."), by name, left in `dir`.
std::vector<std::string> temporaryFilesIn(const std::filesystem::path& dir);

}  // namespace quarnel::testing
