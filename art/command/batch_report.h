// The lines a batch writes on standard error: a file's warnings and
// failures, and a progress line kept at the bottom while a long batch runs
// at a terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace quarnel {

class BatchReport {
 public:
  // The progress line shows for batches of at least this many files.
  static constexpr std::size_t kLongBatch = 20;

  BatchReport(std::size_t fileCount, bool toTerminal);
  ~BatchReport();
  BatchReport(const BatchReport&) = delete;
  BatchReport& operator=(const BatchReport&) = delete;

  // "quarnel-art: FILE: text", on a line of its own.
  void line(const std::string& file, const std::string& text);
  // Called as each file is done.
  void fileDone();

 private:
  void clearProgress();
  void write(const std::string& text);

  std::size_t fileCount_;
  std::size_t done_ = 0;
  bool progress_;
  bool progressShown_ = false;
  std::chrono::steady_clock::time_point lastShown_{};
};

}  // namespace quarnel
