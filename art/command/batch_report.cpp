// Standard error is written unbuffered, a whole line at a time, so that the
// lines of a batch never interleave with the progress line's redraws.
#include "art/command/batch_report.h"

#include <unistd.h>

#include "files/file_failure.h"

namespace quarnel {
namespace {

// Redraws closer together than this would only cost time.
constexpr std::chrono::milliseconds kProgressInterval{100};
constexpr const char* kClearLine = "\r\x1b[K";

}  // namespace

BatchReport::BatchReport(std::size_t fileCount, bool toTerminal)
    : fileCount_(fileCount), progress_(toTerminal && fileCount >= kLongBatch) {}

BatchReport::~BatchReport() { clearProgress(); }

void BatchReport::line(const std::string& file, const std::string& text) {
  clearProgress();
  write("quarnel-art: " + file + ": " + text + "\n");
}

void BatchReport::fileDone() {
  ++done_;
  if (!progress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (done_ < fileCount_ && progressShown_ && now - lastShown_ < kProgressInterval) return;
  lastShown_ = now;
  write(std::string(kClearLine) + "quarnel-art: " + std::to_string(done_) + " of " + std::to_string(fileCount_) +
        " files");
  progressShown_ = true;
}

void BatchReport::clearProgress() {
  if (!progressShown_) return;
  write(kClearLine);
  progressShown_ = false;
}

void BatchReport::write(const std::string& text) {
  writeEverything(STDERR_FILENO, text);  // on failure there is nowhere left to say anything
}

}  // namespace quarnel
