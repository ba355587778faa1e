// The files of a batch read and converted on a few threads, ahead of the
// one thread that takes their products in order and writes them. Each
// thread runs the same job, taking the next file not yet taken; at most a
// few products wait at a time.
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
};

// The reason for the exception being handled, as a report gives it.
std::string failureReason();

class ConversionsAhead {
 public:
  // Threads at most; fewer for fewer files, none for one.
  static constexpr unsigned kMaxThreads = 4;
  // Products that may wait to be taken, for each thread.
  static constexpr std::size_t kAheadPerThread = 8;

  ConversionsAhead(const std::vector<std::string>& files, const FileJob& job);
  // Waits for the files under way; no further file is started.
  ~ConversionsAhead();
  ConversionsAhead(const ConversionsAhead&) = delete;
  ConversionsAhead& operator=(const ConversionsAhead&) = delete;

  // The conversion of files[index], waited for; taken once each, in order.
  Conversion take(std::size_t index);

 private:
  void work();
  Conversion convert(std::size_t index) const;

  const std::vector<std::string>& files_;
  const FileJob& job_;
  std::mutex mutex_;
  std::condition_variable done_;  // a conversion has come in
  std::condition_variable room_;  // a product has been taken, or the end has come
  std::vector<std::optional<Conversion>> waiting_;
  std::size_t next_ = 0;   // the next file to start
  std::size_t taken_ = 0;  // the next file to be taken
  std::size_t ahead_ = 0;  // files started at most past the one to be taken
  std::size_t wanted_ = 0;         // the file the taker waits for, while it waits
  bool takerWaits_ = false;
  std::size_t threadsWaiting_ = 0;  // for room
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quarnel
