// The batch loop: a failing file is reported and the next one taken.
#include "art/command/batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "art/command/batch_report.h"
#include "art/command/conversions_ahead.h"
#include "art/command/output_names.h"
#include "art/command/termination_watch.h"
#include "art/command/windowed_art.h"

namespace quarnel {
namespace {

// Whether --strict fails the file for its warnings.
bool strictFails(const std::vector<std::string>& warnings) {
  return std::ranges::any_of(warnings, [](const std::string& warning) { return !isOutsideWindow(warning); });
}

class Batch {
 public:
  Batch(const std::vector<std::string>& files, const BatchOptions& options)
      : options_(options),
        report_(files.size(), ::isatty(STDERR_FILENO) == 1, options.quiet),
        outputs_(files, [this](const std::string& file, const std::string& reason) {
          report_.failure(file, reason);
          allDone_ = false;
        }) {}

  // The files are read, converted and written on a thread of their own,
  // while this one waits for a termination signal: whatever a file is
  // doing, the batch ends at once.
  int run(const std::vector<std::string>& files, const FileJob& job) {
    if (const int signal = termination_.runUnlessEnded([&] { convertAll(files, job); })) end(signal);
    if (const int signal = termination_.pending()) end(signal);
    report_.summary();
    return allDone_ ? 0 : kSomeFilesFailed;
  }

 private:
  void convertAll(const std::vector<std::string>& files, const FileJob& job) {
    ConversionsAhead ahead(files, job, options_.convertAhead ? ConversionsAhead::threadsFor(files.size()) : 0);
    for (std::size_t index = 0; index < files.size(); ++index) {
      if (ending_) return;
      const std::string& file = files[index];
      Conversion conversion = ahead.take(index);
      if (!conversion.failure)
        conversion.path =
            names_.pathFor(file, options_.output, conversion.product.extension, conversion.product.warnings);
      const std::lock_guard<std::mutex> writing(writing_);
      if (ending_) return;
      report_.fileDone(writeOne(file, conversion));
      // Nothing more could be said, or shown: what is done so far is kept.
      if (report_.lost() || outputLost_) {
        allDone_ = false;
        break;
      }
    }
    const std::lock_guard<std::mutex> writing(writing_);
    if (!ending_) outputs_.finish();
  }

  // Reports one file's conversion and writes its product.
  FileOutcome writeOne(const std::string& file, const Conversion& conversion) {
    const FileOutcome outcome = writeProduct(file, conversion);
    if (outcome == FileOutcome::failed) allDone_ = false;
    return outcome;
  }

  FileOutcome writeProduct(const std::string& file, const Conversion& conversion) {
    if (conversion.failure) {
      outputLost_ = conversion.outputLost;
      report_.failure(file, *conversion.failure);
      return FileOutcome::failed;
    }
    const FileProduct& product = conversion.product;
    for (const std::string& note : product.notes) report_.note(file, note);
    for (const std::string& warning : product.warnings) report_.warning(file, warning);
    if (options_.strict && strictFails(product.warnings)) {
      report_.failure(file, "nothing written: --strict makes every warning of a loss an error");
      return FileOutcome::failed;
    }
    try {
      outputs_.write(file, conversion.path, product.bytes);
      return product.warnings.empty() ? FileOutcome::done : FileOutcome::warned;
    } catch (const StandardOutputLost& lost) {
      outputLost_ = true;
      report_.failure(file, lost.what());
    } catch (const std::exception&) {
      report_.failure(file, failureReason());
    }
    return FileOutcome::failed;
  }

  // Nothing more is converted or written: the output being staged, or the
  // group being put in place, is let finish, what waits to be put in place
  // is dropped, and the process dies by the signal.
  [[noreturn]] void end(int signal) {
    ending_ = true;
    const std::lock_guard<std::mutex> writing(writing_);
    outputs_.drop();
    report_.clearProgress();
    endBySignal(signal);
  }

  const BatchOptions& options_;
  // First, so that the signals are blocked before any output is under way.
  TerminationWatch termination_;
  BatchReport report_;
  bool allDone_ = true;
  bool outputLost_ = false;
  BatchOutputs outputs_;
  OutputNames names_;
  // Held while a file's product is reported and written, and while the
  // outputs are put in place; an end by a signal waits for it.
  std::mutex writing_;
  std::atomic<bool> ending_ = false;
};

}  // namespace

int runBatch(const std::vector<std::string>& files, const BatchOptions& options, const FileJob& job) {
  Batch batch(files, options);
  return batch.run(files, job);
}

}  // namespace quarnel
