// Threads that take the next file under a lock, convert it outside the
// lock, and hand the product back; the taker waits for each in turn.
#include "art/command/conversions_ahead.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <new>

#include "art/formats/art_file.h"
#include "core/message_catalogue.h"
#include "core/run_error.h"
#include "core/termination_signals.h"

namespace quarnel {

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

ConversionsAhead::ConversionsAhead(const std::vector<std::string>& files, const FileJob& job)
    : files_(files), job_(job), waiting_(files.size()) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = files.size() < 2 ? 0 : std::min<std::size_t>({kMaxThreads, cores, files.size()});
  ahead_ = kAheadPerThread * threads;
  // The threads start with the signals that end the run blocked, so that
  // those always reach the thread that writes, whose saves hold them off.
  const sigset_t termination = terminationSignalSet();
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &termination, &before);
  try {
    for (std::size_t at = 0; at < threads; ++at) threads_.emplace_back([this] { work(); });
  } catch (...) {
    // No thread to spare: the ones started, or the taker alone, do the work.
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

ConversionsAhead::~ConversionsAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

Conversion ConversionsAhead::convert(std::size_t index) const {
  try {
    return {job_(readInputFile(files_[index])), std::nullopt};
  } catch (const std::exception&) {
    return {{}, failureReason()};
  }
}

void ConversionsAhead::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++threadsWaiting_;
    room_.wait(lock, [&] { return stopping_ || next_ >= files_.size() || next_ < taken_ + ahead_; });
    --threadsWaiting_;
    if (stopping_ || next_ >= files_.size()) return;
    const std::size_t index = next_++;
    lock.unlock();
    Conversion conversion = convert(index);
    lock.lock();
    waiting_[index] = std::move(conversion);
    // Woken only when it is the one waited for: each wake costs a system call.
    if (takerWaits_ && wanted_ == index) done_.notify_one();
  }
}

Conversion ConversionsAhead::take(std::size_t index) {
  std::unique_lock lock(mutex_);
  if (threads_.empty()) {
    lock.unlock();
    return convert(index);
  }
  wanted_ = index;
  takerWaits_ = true;
  done_.wait(lock, [&] { return waiting_[index].has_value(); });
  takerWaits_ = false;
  Conversion conversion = std::move(*waiting_[index]);
  waiting_[index].reset();
  taken_ = index + 1;
  // The threads go on once half the room is free: each wake then brings several files.
  const bool wake = threadsWaiting_ > 0 && taken_ + ahead_ >= next_ + ahead_ / 2;
  lock.unlock();
  if (wake) room_.notify_all();
  return conversion;
}

}  // namespace quarnel
