// The batch loop: a failing file is reported and the next one taken.
#include "art/command/batch.h"

#include <unistd.h>

#include <exception>
#include <new>
#include <optional>

#include "art/command/batch_report.h"
#include "art/command/output_names.h"
#include "art/formats/art_file.h"
#include "core/message_catalogue.h"
#include "core/run_error.h"

namespace quarnel {
namespace {

// What reading and converting one file came to.
struct Conversion {
  FileProduct product;
  std::optional<std::string> failure;  // the reason, when there is no product
  std::string path;                    // where the product goes
};

// The reason for the exception being handled, as the report gives it.
std::string failureReason() {
  try {
    throw;
  } catch (const ArtError& failure) {
    return failure.what();
  } catch (const RunError& failure) {
    return std::string(errorMessage(failure.code()));
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& failure) {
    return failure.what();
  }
}

Conversion convert(const std::string& file, const FileJob& job) {
  try {
    return {job(readInputFile(file)), std::nullopt, {}};
  } catch (const std::exception&) {
    return {{}, failureReason(), {}};
  }
}

// Reports one file's conversion and writes its product; false when it failed.
bool writeOne(const std::string& file, const Conversion& conversion, const BatchOptions& options,
              BatchOutputs& outputs, BatchReport& report) {
  if (conversion.failure) {
    report.line(file, *conversion.failure);
    return false;
  }
  const FileProduct& product = conversion.product;
  for (const std::string& note : product.notes) report.line(file, "note: " + note);
  for (const std::string& warning : product.warnings) report.line(file, "warning: " + warning);
  if (options.strict && !product.warnings.empty()) {
    report.line(file, "nothing written: --strict makes every warning an error");
    return false;
  }
  try {
    outputs.write(file, conversion.path, product.bytes);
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
  OutputNames names;
  for (const std::string& file : files) {
    Conversion conversion = convert(file, job);
    if (!conversion.failure)
      conversion.path = names.pathFor(file, options.output, conversion.product.extension, conversion.product.warnings);
    if (!writeOne(file, conversion, options, outputs, report)) allDone = false;
    report.fileDone();
  }
  outputs.finish();
  return allDone ? 0 : kSomeFilesFailed;
}

}  // namespace quarnel
