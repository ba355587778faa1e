// Small helpers shared by the fuzz targets: reading the fuzzer's bytes as
// choices, a private scratch folder, and the one way to report a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel::fuzz {

// Reports a broken promise of the code under test and aborts, so that the
// fuzzer keeps the input that led here.
[[noreturn]] void fail(std::string_view what);

// The fuzzer's bytes, taken from the front as small decisions. Once they are
// used up every read gives 0, so any input is a complete script.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
  // A number from 0 to `count` - 1.
  unsigned choose(unsigned count) { return count == 0 ? 0 : byte() % count; }
  bool flag() { return (byte() & 1) != 0; }
  // Up to `limit` bytes, as many as there are.
  std::string bytes(std::size_t limit);
  std::string rest() { return bytes(size_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A folder of its own under the system's temporary directory for one fuzzer
// process, removed with everything in it when the process ends normally.
class ScratchDir {
 public:
  explicit ScratchDir(std::string_view label);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes `bytes` to `file` (a path), replacing what was there.
  static void write(const std::string& file, std::string_view bytes);

 private:
  std::string path_;
};

}  // namespace quarnel::fuzz
