// The batch loop: a failing file is reported and the next one taken.
#include "art/command/batch.h"

#include <unistd.h>

#include <exception>
#include <new>

#include "art/formats/art_file.h"
#include "art/command/batch_report.h"
#include "art/command/batch_outputs.h"
#include "core/message_catalogue.h"
#include "core/run_error.h"

namespace quarnel {
namespace {

// Converts and writes one file, reporting what went wrong; false when it failed.
bool convertOne(const std::string& file, const BatchOptions& options, const FileJob& job, OutputGuard& outputs,
                BatchReport& report) {
  try {
    const FileProduct product = job(readInputFile(file));
    for (const std::string& note : product.notes) report.line(file, "note: " + note);
    for (const std::string& warning : product.warnings) report.line(file, "warning: " + warning);
    if (options.strict && !product.warnings.empty()) {
      report.line(file, "nothing written: --strict makes every warning an error");
      return false;
    }
    outputs.write(file, product.output, product.bytes);
    return true;
  } catch (const ArtError& failure) {
    report.line(file, failure.what());
  } catch (const RunError& failure) {
    report.line(file, std::string(errorMessage(failure.code())));
  } catch (const std::bad_alloc&) {
    report.line(file, "out of memory");
  } catch (const std::exception& failure) {
    report.line(file, failure.what());
  }
  return false;
}

}  // namespace

int runBatch(const std::vector<std::string>& files, const BatchOptions& options, const FileJob& job) {
  BatchReport report(files.size(), ::isatty(STDERR_FILENO) == 1);
  bool allDone = true;
  OutputGuard outputs(files, [&](const std::string& file, const std::string& reason) {
    report.line(file, reason);
    allDone = false;
  });
  for (const std::string& file : files) {
    if (!convertOne(file, options, job, outputs, report)) allDone = false;
    report.fileDone();
  }
  outputs.finish();
  return allDone ? 0 : kSomeFilesFailed;
}

}  // namespace quarnel
