// Files converted ahead of their writing: each taken in its order with its
// own product, on any number of threads, and no further ahead than the
// files and bytes allowed to wait in memory.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "art/command/conversions_ahead.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::TempDir;

// Many more files than may wait at once.
std::vector<std::string> writeFiles(const TempDir& dir, std::size_t count) {
  std::vector<std::string> files;
  for (std::size_t at = 0; at < count; ++at)
    files.push_back(dir.write("f" + std::to_string(at) + ".ans", "art " + std::to_string(at)).string());
  return files;
}

TEST(ConversionsAhead, EachFileIsTakenInOrderWithItsOwnProductOnAnyNumberOfThreads) {
  TempDir dir;
  const std::vector<std::string> files = writeFiles(dir, ConversionsAhead::kAhead * 2 + 7);
  for (unsigned threads : {0U, 1U, 4U}) {
    const FileJob job = [](const InputFile& input) {
      return FileProduct{".out", std::string(input.bytes.begin(), input.bytes.end()), {}};
    };
    ConversionsAhead ahead(files, job, threads);
    for (std::size_t at = 0; at < files.size(); ++at) {
      const Conversion conversion = ahead.take(at);
      ASSERT_FALSE(conversion.failure) << *conversion.failure;
      ASSERT_EQ(conversion.product.bytes, "art " + std::to_string(at)) << threads << " threads";
    }
  }
}

// How many files the threads have converted while the writer has taken none.
std::size_t convertedBeforeAnyTake(const std::vector<std::string>& files, std::size_t productBytes,
                                   unsigned threads) {
  std::atomic<std::size_t> converted = 0;
  const FileJob job = [&](const InputFile&) {
    ++converted;
    return FileProduct{".out", std::string(productBytes, 'x'), {}};
  };
  ConversionsAhead ahead(files, job, threads);
  // Time for the threads to go as far ahead as they may.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::size_t count = converted;
  for (std::size_t at = 0; at < files.size(); ++at) ahead.take(at);
  EXPECT_EQ(converted, files.size());
  return count;
}

TEST(ConversionsAhead, NoMoreFilesWaitThanAllowed) {
  TempDir dir;
  const std::vector<std::string> files = writeFiles(dir, ConversionsAhead::kAhead + 100);
  EXPECT_LE(convertedBeforeAnyTake(files, 10, 4), ConversionsAhead::kAhead);
}

TEST(ConversionsAhead, LargeProductsStopTheThreadsOnceTheyHoldTheBytesAllowed) {
  TempDir dir;
  const std::vector<std::string> files = writeFiles(dir, 12);
  // Two of these reach the bytes allowed; each thread may have one more under way.
  const unsigned threads = 4;
  EXPECT_LE(convertedBeforeAnyTake(files, ConversionsAhead::kAheadBytes / 2 + 1, threads), threads + 2);
}

}  // namespace
}  // namespace quarnel
