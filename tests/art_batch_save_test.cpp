// A batch's outputs are put in place in groups: every output written, a
// failing one reported for its own file alone with its old file kept, and
// no temporary file left, across more files than one group holds.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "art/command/batch.h"
#include "art/command/batch_outputs.h"
#include "support/scoped_limits.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

class ArtBatchSave : public ::testing::Test {
 protected:
  // Inputs in/NNN.txt, each to become out/NNN.out holding its own name; the
  // ones in `large` come out longer than the limit set while they are
  // written, but within one buffer, so that they fail at their commit.
  int run(int count, const std::vector<int>& large) {
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "out");
    std::vector<std::string> inputs;
    for (int i = 0; i < count; ++i) inputs.push_back(dir.write("in/" + name(i) + ".txt", "art").string());
    const FileJob job = [&](const InputFile& input) {
      const std::string stem = fs::path(input.path).stem().string();
      const bool isLarge = std::find(large.begin(), large.end(), std::stoi(stem)) != large.end();
      return FileProduct{".out", isLarge ? std::string(511, 'x') : "new " + stem, {}};
    };
    const testing::ScopedFileSizeLimit limit(400);  // room for the report on standard error
    ::testing::internal::CaptureStderr();
    const int status = runBatch(inputs, intoOut(), job);
    errors = ::testing::internal::GetCapturedStderr();
    return status;
  }
  static std::string name(int i) {
    std::string text = std::to_string(i);
    return std::string(3 - text.size(), '0') + text;
  }
  fs::path output(int i) const { return dir / "out" / (name(i) + ".out"); }
  // The outputs go to the folder out, as -o out says.
  BatchOptions intoOut() const { return {false, outputOption((dir / "out").string())}; }

  TempDir dir;
  std::string errors;
};

TEST_F(ArtBatchSave, AnOutputFailingInTheMiddleKeepsItsOldFileAndTheOthersAreWritten) {
  // As many open files as this at most, so that a group holds few outputs.
  const testing::ScopedLimit few(RLIMIT_NOFILE, 64 + 2 * 8);
  ASSERT_EQ(BatchOutputs::groupSize(), 8u);
  const int count = 8 * 2 + 5;
  const int middle = 8 + 3;
  fs::create_directories(dir / "out");
  dir.write("out/" + name(middle) + ".out", "old board");
  EXPECT_EQ(run(count, {middle}), kSomeFilesFailed);
  for (int i = 0; i < count; ++i) {
    if (i == middle) continue;
    EXPECT_EQ(TempDir::read(output(i)), "new " + name(i)) << i;
  }
  EXPECT_EQ(TempDir::read(output(middle)), "old board");
  const std::string middleInput = (dir / "in" / (name(middle) + ".txt")).string();
  EXPECT_EQ(errors, "quarnel-art: " + middleInput + ": cannot write " + output(middle).string() +
                        ": File too large\n"
                        "quarnel-art: 21 files: 20 done, 0 with warnings, 1 failed\n");
  EXPECT_TRUE(testing::temporaryFilesIn(dir / "out").empty());
}

TEST_F(ArtBatchSave, EveryOutputWrittenIsAllDone) {
  EXPECT_EQ(run(3, {}), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TempDir::read(output(i)), "new " + name(i));
  EXPECT_EQ(errors, "quarnel-art: 3 files: 3 done, 0 with warnings, 0 failed\n");
  EXPECT_TRUE(testing::temporaryFilesIn(dir / "out").empty());
}

TEST_F(ArtBatchSave, TwoInputsForOneOutputInOneGroupAreStillRefused) {
  fs::create_directories(dir / "in");
  const std::vector<std::string> inputs = {dir.write("in/one.txt", "art").string(),
                                          dir.write("in/link.txt", "art").string()};
  fs::create_directories(dir / "out");
  fs::create_symlink("one.out", dir / "out/link.out");  // names the same new file another way
  const FileJob job = [&](const InputFile&) { return FileProduct{".out", "first", {}}; };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runBatch(inputs, intoOut(), job), kSomeFilesFailed);
  const std::string stderrText = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(stderrText.find("was written for another input of this call"), std::string::npos) << stderrText;
  EXPECT_EQ(TempDir::read(dir / "out/one.out"), "first");
}

TEST_F(ArtBatchSave, AnOutputPutInPlaceByAnEarlierGroupIsNotReplacedUnderAnotherName) {
  const testing::ScopedLimit few(RLIMIT_NOFILE, 64 + 2);
  ASSERT_EQ(BatchOutputs::groupSize(), 1u);  // each output is in place before the next is written
  fs::create_directories(dir / "in");
  const std::vector<std::string> inputs = {dir.write("in/one.txt", "art").string(),
                                          dir.write("in/link.txt", "art").string()};
  fs::create_directories(dir / "out");
  fs::create_symlink("one.out", dir / "out/link.out");
  const FileJob job = [&](const InputFile& input) {
    const bool first = fs::path(input.path).stem() == "one";
    return FileProduct{".out", first ? "first" : "second", {}};
  };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runBatch(inputs, intoOut(), job), kSomeFilesFailed);
  const std::string stderrText = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(stderrText.find("was written for another input of this call"), std::string::npos) << stderrText;
  EXPECT_EQ(TempDir::read(dir / "out/one.out"), "first");
}

}  // namespace
}  // namespace quarnel
