// The lines a batch writes on standard error: a file's warnings and
// failures, a progress line kept at the bottom while a long batch runs at a
// terminal, and one line that sums the batch up.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace quarnel {

// How one file of a batch came out.
enum class FileOutcome { done, warned, failed };

class BatchReport {
 public:
  // The progress line shows for batches of at least this many files.
  static constexpr std::size_t kLongBatch = 20;

  // `quiet` keeps the failures alone: no warning, progress or summary.
  BatchReport(std::size_t fileCount, bool toTerminal, bool quiet = false);
  ~BatchReport();
  BatchReport(const BatchReport&) = delete;
  BatchReport& operator=(const BatchReport&) = delete;

  // "quarnel-art: FILE: reason", on a line of its own.
  void failure(const std::string& file, const std::string& reason);
  // "quarnel-art: FILE: warning: text", unless quiet.
  void warning(const std::string& file, const std::string& text);
  // "quarnel-art: FILE: note: text", for what was chosen, not lost; unless quiet.
  void note(const std::string& file, const std::string& text);
  // Called as each file is done.
  void fileDone(FileOutcome outcome);
  // For a batch of more than one file: "quarnel-art: N files: A done, B
  // with warnings, C failed" (", D not tried" when it ended early).
  void summary();
  // Takes the progress line away.
  void clearProgress();
  // Standard error could not be written: nothing said now reaches anyone.
  bool lost() const { return lost_; }

 private:
  void line(const std::string& file, const std::string& text);
  void write(const std::string& text);

  std::size_t fileCount_;
  std::size_t done_ = 0;
  std::size_t counts_[3] = {};  // by FileOutcome
  bool progress_;
  bool quiet_;
  bool progressShown_ = false;
  bool lost_ = false;
  std::chrono::steady_clock::time_point lastShown_{};
};

}  // namespace quarnel
