// The threads take the next file under a lock, convert it without one, and
// leave the conversion in its file's slot for the writer.
#include "art/command/conversions_ahead.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>

#include "art/command/batch_outputs.h"
#include "art/command/input_file.h"
#include "art/formats/art_file.h"
#include "core/run_error.h"

namespace quarnel {

std::string failureReason() {
  try {
    throw;
  } catch (const ArtError& failure) {
    return failure.what();
  } catch (const RunError& failure) {
    return fileFailureReason(failure.code(), failure.systemError());
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& failure) {
    return failure.what();
  }
}

Conversion convert(const std::string& file, const FileJob& job) {
  try {
    return {job(readInputFile(file)), std::nullopt, {}, false};
  } catch (const StandardOutputLost& lost) {
    return {{}, lost.what(), {}, true};
  } catch (const std::exception&) {
    return {{}, failureReason(), {}, false};
  }
}

unsigned ConversionsAhead::threadsFor(std::size_t files) {
  constexpr unsigned kMostThreads = 6;
  const unsigned cores = std::thread::hardware_concurrency();
  if (files < 2 || cores < 2) return 0;
  return std::min({cores - 1, kMostThreads, static_cast<unsigned>(std::min<std::size_t>(files, kMostThreads))});
}

ConversionsAhead::ConversionsAhead(const std::vector<std::string>& files, const FileJob& job, unsigned threads)
    : files_(files), job_(job), done_(threads > 0 ? files.size() : 0) {
  try {
    for (unsigned count = 0; count < threads; ++count) threads_.emplace_back([this] { convertNext(); });
  } catch (const std::system_error&) {
    // Fewer threads than asked, or none: a file no thread takes up is
    // converted when it is taken.
  }
}

ConversionsAhead::~ConversionsAhead() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

bool ConversionsAhead::roomAhead() const {
  return next_ < files_.size() && next_ < taken_ + kAhead && waitingBytes_ < kAheadBytes;
}

void ConversionsAhead::convertNext() {
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      room_.wait(lock, [this] { return stopping_ || next_ >= files_.size() || roomAhead(); });
      if (stopping_ || next_ >= files_.size()) return;
      index = next_++;
    }
    Conversion conversion = convert(files_[index], job_);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      waitingBytes_ += conversion.product.bytes.size();
      done_[index] = std::move(conversion);
    }
    // The writer is the one thread that waits for a conversion.
    converted_.notify_one();
  }
}

Conversion ConversionsAhead::take(std::size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Each take makes room for one more file ahead, so one thread is woken
    // for it; waking them all would have all but one sleep again.
    if (!threads_.empty() && done_[index]) {
      Conversion conversion = std::move(*done_[index]);
      done_[index].reset();
      waitingBytes_ -= conversion.product.bytes.size();
      taken_ = index + 1;
      lock.unlock();
      room_.notify_one();
      return conversion;
    }
    if (threads_.empty() || index >= next_) {
      // No thread has taken it up (or there are none): it is converted here.
      next_ = std::max(next_, index + 1);
      lock.unlock();
      Conversion conversion = convert(files_[index], job_);
      lock.lock();
      taken_ = index + 1;
      lock.unlock();
      room_.notify_one();
      return conversion;
    }
    // A thread is converting it. Rather than sleep until it is done (each
    // wake-up costs more than a small file's conversion), the writer
    // converts a later file that no thread has taken up yet.
    if (roomAhead()) {
      const std::size_t later = next_++;
      lock.unlock();
      Conversion conversion = convert(files_[later], job_);
      lock.lock();
      waitingBytes_ += conversion.product.bytes.size();
      done_[later] = std::move(conversion);
      continue;
    }
    converted_.wait(lock, [&] { return done_[index].has_value(); });
  }
}

}  // namespace quarnel
