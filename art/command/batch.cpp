// The batch loop: a failing file is reported and the next one taken.
#include "art/command/batch.h"

#include <unistd.h>

#include <exception>

#include "art/command/batch_report.h"
#include "art/command/conversions_ahead.h"

namespace quarnel {
namespace {

// Reports one file's conversion and writes its product; false when it failed.
bool writeOne(const std::string& file, const Conversion& conversion, const BatchOptions& options,
              BatchOutputs& outputs, BatchReport& report) {
  if (conversion.failure) {
    report.line(file, *conversion.failure);
    return false;
  }
  const FileProduct& product = conversion.product;
  for (const std::string& warning : product.warnings) report.line(file, "warning: " + warning);
  if (options.strict && !product.warnings.empty()) {
    report.line(file, "nothing written: --strict makes every warning an error");
    return false;
  }
  try {
    outputs.write(file, outputPathFor(file, options.output, product.extension), product.bytes);
    return true;
  } catch (const std::exception&) {
    report.line(file, failureReason());
  }
  return false;
}

}  // namespace

int runBatch(const std::vector<std::string>& files, const BatchOptions& options, const FileJob& job) {
  BatchReport report(files.size(), ::isatty(STDERR_FILENO) == 1);
  bool allDone = true;
  BatchOutputs outputs(files, [&](const std::string& file, const std::string& reason) {
    report.line(file, reason);
    allDone = false;
  });
  ConversionsAhead conversions(files, job);
  for (std::size_t at = 0; at < files.size(); ++at) {
    if (!writeOne(files[at], conversions.take(at), options, outputs, report)) allDone = false;
    report.fileDone();
  }
  outputs.finish();
  return allDone ? 0 : kSomeFilesFailed;
}

}  // namespace quarnel
