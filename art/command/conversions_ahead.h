// Reading and converting the files of a batch ahead of their writing, on a
// few threads that each run the same job on the next file, so that a batch
// is converted at the speed of several cores; the writer takes the
// conversions one by one, in the files' order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "art/command/batch.h"

namespace quarnel {

// What reading and converting one file came to.
struct Conversion {
  FileProduct product;
  std::optional<std::string> failure;  // the reason, when there is no product
  std::string path;                    // where the product goes, once the writer names it
  bool outputLost = false;             // the failure was standard output's
};

// Reads and converts `file`; a failure becomes the conversion's reason.
Conversion convert(const std::string& file, const FileJob& job);

// The reason for the exception being handled, as the report gives it.
std::string failureReason();

class ConversionsAhead {
 public:
  // At most this many files are converted ahead of the one the writer takes,
  // and no more while their products waiting in memory hold this many bytes
  // (the file the writer needs next is converted all the same). Far enough
  // ahead that the threads are done with a batch of small files while the
  // writer is still making its outputs, instead of waking for each one.
  static constexpr std::size_t kAhead = 256;
  static constexpr std::size_t kAheadBytes = 16 * 1024 * 1024;

  // With `threads` 0, each file is converted when it is taken, on the
  // taking thread.
  ConversionsAhead(const std::vector<std::string>& files, const FileJob& job, unsigned threads);
  // Stops the threads after the file each is converting.
  ~ConversionsAhead();
  ConversionsAhead(const ConversionsAhead&) = delete;
  ConversionsAhead& operator=(const ConversionsAhead&) = delete;

  // The conversion of files[index]; the files are taken in order, from 0.
  // While a thread is still converting it, the caller converts a later
  // file meanwhile instead of waiting idle.
  Conversion take(std::size_t index);

  // The threads for a batch of `files` files: one fewer than the cores, at
  // most six (more were measured slower: they wait on each other more than they gain),
  // none where the batch or the machine is too small to share.
  static unsigned threadsFor(std::size_t files);

 private:
  void convertNext();
  // Whether another file may be converted ahead; mutex_ held.
  bool roomAhead() const;

  const std::vector<std::string>& files_;
  const FileJob& job_;
  std::vector<std::optional<Conversion>> done_;
  std::size_t next_ = 0;   // the next file a thread takes up
  std::size_t taken_ = 0;  // the files the writer has taken
  std::size_t waitingBytes_ = 0;  // of the products converted and not yet taken
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable converted_;
  std::condition_variable room_;
  std::vector<std::thread> threads_;
};

}  // namespace quarnel
