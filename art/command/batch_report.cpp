// Standard error is written unbuffered, a whole line at a time, so that the
// lines of a batch never interleave with the progress line's redraws. Every
// name and text is shown through printableText: a file's name or contents
// never reach the terminal as control bytes.
#include "art/command/batch_report.h"

#include <unistd.h>

#include "art/command/printable_text.h"
#include "files/file_failure.h"

namespace quarnel {
namespace {

// Redraws closer together than this would only cost time.
constexpr std::chrono::milliseconds kProgressInterval{100};
constexpr const char* kClearLine = "\r\x1b[K";

}  // namespace

BatchReport::BatchReport(std::size_t fileCount, bool toTerminal, bool quiet)
    : fileCount_(fileCount), progress_(toTerminal && !quiet && fileCount >= kLongBatch), quiet_(quiet) {}

BatchReport::~BatchReport() { clearProgress(); }

void BatchReport::failure(const std::string& file, const std::string& reason) { line(file, reason); }

void BatchReport::warning(const std::string& file, const std::string& text) {
  if (!quiet_) line(file, "warning: " + text);
}

void BatchReport::note(const std::string& file, const std::string& text) {
  if (!quiet_) line(file, "note: " + text);
}

void BatchReport::line(const std::string& file, const std::string& text) {
  clearProgress();
  write("quarnel-art: " + printableText(file) + ": " + printableText(text) + "\n");
}

void BatchReport::fileDone(FileOutcome outcome) {
  ++done_;
  ++counts_[static_cast<int>(outcome)];
  if (!progress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (done_ < fileCount_ && progressShown_ && now - lastShown_ < kProgressInterval) return;
  lastShown_ = now;
  write(std::string(kClearLine) + "quarnel-art: " + std::to_string(done_) + " of " + std::to_string(fileCount_) +
        " files");
  progressShown_ = true;
}

void BatchReport::summary() {
  if (quiet_ || fileCount_ < 2) return;
  clearProgress();
  std::string text = "quarnel-art: " + std::to_string(fileCount_) + " files: " +
                     std::to_string(counts_[static_cast<int>(FileOutcome::done)]) + " done, " +
                     std::to_string(counts_[static_cast<int>(FileOutcome::warned)]) + " with warnings, " +
                     std::to_string(counts_[static_cast<int>(FileOutcome::failed)]) + " failed";
  if (done_ < fileCount_) text += ", " + std::to_string(fileCount_ - done_) + " not tried";
  write(text + "\n");
}

void BatchReport::clearProgress() {
  if (!progressShown_) return;
  write(kClearLine);
  progressShown_ = false;
}

void BatchReport::write(const std::string& text) {
  if (lost_) return;
  if (writeEverything(STDERR_FILENO, text) != err::None) lost_ = true;
}

}  // namespace quarnel
