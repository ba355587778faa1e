// Output files on real files: the bytes stored, the buffer, the numbers, the
// errors, and the old file kept whole whenever the new one cannot be.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/output_files.h"
#include "core/run_error.h"
#include "support/scoped_limits.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::ScopedCurrentDir;
using testing::ScopedFileSizeLimit;
using testing::TempDir;

// Turns the outcome of a step into a value, so one EXPECT_EQ can check for a certain error code
// or, with nullopt, for none. Another kind of exception is not caught here and fails the test that
// called it.
std::optional<ErrorCode> raisedBy(const std::function<void()>& step) {
  try {
    step();
  } catch (const RunError& error) {
    return error.code();
  }
  return std::nullopt;
}

// Bytes that differ from one position to the next, all 256 values included.
std::string patternBytes(std::size_t count, unsigned seed = 7) {
  std::string bytes(count, '\0');
  // 31 is odd, so each run of 256 positions takes in 256 different values. The i / 256 term moves
  // the next run on by one: with seed 7, byte 0 is 7, byte 256 is 8 and byte 512 is 9. Without it,
  // two 512-byte buffers swapped or written twice would look the same.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 31 + seed + i / 256) & 0xFF);
  return bytes;
}

// The temporary files that a replacement leaves while it is under way.
std::vector<fs::path> tempFilesIn(const fs::path& dir) {
  std::vector<fs::path> found;
  // Looks at one folder and not below it, so a test that writes into a subfolder has to ask again
  // for that folder.
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(".quarnel-")) found.push_back(entry.path());
  }
  return found;
}

// Uses lstat, so a symbolic link is reported as itself and not as its target. The result also
// holds the file type bits, which is why callers mask it with 07777 before comparing permissions.
mode_t modeOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
  return info.st_mode;
}

// A destination check that takes every destination.
void anywhere(const OutputFiles::Destination&) {}

// The order of the members matters: dir has to exist before here can enter it, and files, declared
// last, is destroyed first, so whatever a test leaves open is given up before the directory object
// goes.
class OutputFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedCurrentDir here{dir.path()};
  OutputFiles files;

  // Takes file number 1 through a whole open, append and close, then reads the result back from
  // the disk. The close frees the number, so a test may call this repeatedly. With no appends it
  // is a bare open and close.
  std::string writeAndRead(const std::vector<std::string>& appends, const std::string& name = "board.brd") {
    files.open(1, name);
    for (const auto& bytes : appends) files.append(1, bytes);
    files.close(1);
    return TempDir::read(dir / name);
  }
};

TEST_F(OutputFileTest, StoresAwkwardBytesUnchanged) {
  // The length is given because the first byte is zero: built from the bare literal, the string
  // would end there and be empty.
  const std::string awkward("\x00\x0D\x0A\x1A\x09\xFF", 6);
  EXPECT_EQ(writeAndRead({awkward}), awkward);
}

TEST_F(OutputFileTest, PutsAppendsBackToBackWithNothingBetween) {
  // The lengths add up to 2 + 51 + 18 + 88 + 67 = 226, so even one separator or end mark would
  // show in the size. Each piece has its own seed, so pieces in the wrong order show in the bytes.
  const std::vector<std::string> appends = {patternBytes(2, 1), patternBytes(51, 2), patternBytes(18, 3),
                                            patternBytes(88, 4), patternBytes(67, 5)};
  std::string expected;
  for (const auto& bytes : appends) expected += bytes;
  const std::string stored = writeAndRead(appends);
  EXPECT_EQ(stored.size(), 226u);
  EXPECT_EQ(stored, expected);
}

TEST_F(OutputFileTest, StoresLongStringsWhole) {
  // Neither size is a multiple of 512: 4500 is 8 buffers and 404 bytes, 70000 is 136 buffers and
  // 368 bytes. The second is also more than a 16-bit length could hold. The empty append that
  // follows must add nothing.
  for (std::size_t size : {std::size_t{4500}, std::size_t{70000}}) {
    const std::string bytes = patternBytes(size);
    EXPECT_EQ(writeAndRead({bytes, ""}), bytes) << size << " bytes";
  }
}

// Covers both a name that is not there yet and one that is: opening for output and closing at once
// empties the old file instead of keeping its content.
TEST_F(OutputFileTest, OpenAndCloseWithoutAppendLeavesAnEmptyFile) {
  EXPECT_EQ(writeAndRead({}, "new.brd"), "");
  dir.write("old.brd", "old content");
  EXPECT_EQ(writeAndRead({}, "old.brd"), "");
}

TEST_F(OutputFileTest, ReplacesALongerFileEntirely) {
  dir.write("board.brd", patternBytes(3000));
  EXPECT_EQ(writeAndRead({"short"}), "short");
}

// For n appended bytes, n above zero, the expected size before the close is (n - 1) / 512 * 512 in
// whole numbers: 513 gives 512, 1024 still gives 512, and 1025 gives 1024.
struct BufferCase {
  const char* name;
  std::size_t appended;
  std::size_t writtenBeforeClose;  // full buffers go out only when one more byte comes
};

class BufferBoundary : public OutputFileTest, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(BufferBoundary, WritesFullBuffersWhenTheNextByteComesAndTheRestAtClose) {
  dir.write("board.brd", "old");
  const std::string bytes = patternBytes(GetParam().appended);
  files.open(1, "board.brd");
  files.append(1, bytes);

  const auto temps = tempFilesIn(dir.path());
  // An ASSERT and not an EXPECT, since the next line indexes the list and must not run on an empty
  // one.
  ASSERT_EQ(temps.size(), 1u);
  // The size on disk counts what has left the buffer, so it shows from outside how much is still
  // held back.
  EXPECT_EQ(fs::file_size(temps[0]), GetParam().writtenBeforeClose);
  EXPECT_EQ(TempDir::read(dir / "board.brd"), "old");  // nothing replaced before the close

  files.close(1);
  EXPECT_EQ(TempDir::read(dir / "board.brd"), bytes);
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

// The short names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Sizes, BufferBoundary,
                         ::testing::Values(BufferCase{"Empty", 0, 0}, BufferCase{"OneShort", 511, 0},
                                           BufferCase{"Exactly512", 512, 0}, BufferCase{"OneOver", 513, 512},
                                           BufferCase{"TwoFull", 1024, 512}, BufferCase{"TwoFullAndOne", 1025, 1024}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The buffer has to count bytes and not calls: 512 appends of one byte fill it and write nothing,
// and the 513th byte sends the 512 out, just as a single append of 513 would.
TEST_F(OutputFileTest, ByteByByteAppendsFillTheBufferTheSameWay) {
  files.open(1, "board.brd");
  const std::string bytes = patternBytes(513);
  for (std::size_t i = 0; i < 512; ++i) files.append(1, bytes.substr(i, 1));
  EXPECT_EQ(fs::file_size(tempFilesIn(dir.path()).at(0)), 0u);
  files.append(1, bytes.substr(512, 1));
  EXPECT_EQ(fs::file_size(tempFilesIn(dir.path()).at(0)), 512u);
  files.close(1);
  EXPECT_EQ(TempDir::read(dir / "board.brd"), bytes);
}

TEST_F(OutputFileTest, AStagedFileGoesOutInOnePieceAndInPlaceAtItsCommit) {
  const std::string bytes = patternBytes(4008);
  // A staged file needs no file number and holds nothing back: 4008 bytes through open and append
  // would show 3584 on disk before the close, but here the whole 4008 are there before the commit.
  files.stagePath((dir / "image.bsv").string(), bytes, anywhere);
  EXPECT_EQ(fs::file_size(tempFilesIn(dir.path()).at(0)), 4008u);
  EXPECT_FALSE(fs::exists(dir / "image.bsv"));
  // commitStaged gives one outcome for each staged file, and a default Outcome stands for success,
  // so a vector of that many defaults means that none failed.
  EXPECT_EQ(files.commitStaged(), std::vector<OutputFiles::Outcome>(1));
  EXPECT_EQ(TempDir::read(dir / "image.bsv"), bytes);
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST_F(OutputFileTest, RefusesFileNumbersByTheRules) {
  struct Case {
    const char* name;
    std::function<void()> step;
    ErrorCode expected;
  };
  // Number 1 stays bound through the whole table; the cases for a bound number and for a file
  // already open depend on it.
  files.open(1, "one.brd");
  const Case cases[] = {
      {"open number 0", [&] { files.open(0, "a.brd"); }, err::BadFileNameOrNumber},
      {"open number 256", [&] { files.open(256, "a.brd"); }, err::BadFileNameOrNumber},
      {"open number -1", [&] { files.open(-1, "a.brd"); }, err::BadFileNameOrNumber},
      {"open a bound number", [&] { files.open(1, "a.brd"); }, err::FileAlreadyOpen},
      {"same file under another number", [&] { files.open(2, "one.brd"); }, err::FileAlreadyOpen},
      {"same file spelt another way", [&] { files.open(3, "./sub/../one.brd"); }, err::FileAlreadyOpen},
      {"append to a free number", [&] { files.append(2, "x"); }, err::BadFileNameOrNumber},
      {"append to number 0", [&] { files.append(0, "x"); }, err::BadFileNameOrNumber},
      {"append to number 256", [&] { files.append(256, "x"); }, err::BadFileNameOrNumber},
  };
  // The steps run in the loop below, so the folder is made in time. It has to exist because a path
  // through sub/.. cannot be resolved without it.
  fs::create_directory(dir / "sub");
  for (const auto& c : cases) EXPECT_EQ(raisedBy(c.step), c.expected) << c.name;

  // Closing a number that is not bound passes it over.
  for (int number : {0, 2, 255, 256, -5}) EXPECT_EQ(raisedBy([&] { files.close(number); }), std::nullopt) << number;
  // Neither the refused opens nor the closes of other numbers may disturb number 1, which must
  // still take bytes and reach its file.
  EXPECT_TRUE(files.isOpen(1));
  EXPECT_FALSE(files.isOpen(2));
  files.append(1, "still mine");
  files.close(1);
  EXPECT_EQ(TempDir::read(dir / "one.brd"), "still mine");
  EXPECT_FALSE(files.anyOpen());
}

// 255 is the last number accepted, as 256 is refused above, so this guards the upper bound against
// being one too low.
TEST_F(OutputFileTest, UsesTheHighestNumberLikeAnyOther) {
  files.open(255, "top.brd");
  files.append(255, "top");
  files.close(255);
  EXPECT_EQ(TempDir::read(dir / "top.brd"), "top");
}

// A symbolic link has a path of its own and a hard link is a full second name, so comparing names
// cannot find either. The file itself has to be compared while number 1 holds it.
TEST_F(OutputFileTest, RefusesTheSameFileThroughALinkOrASecondName) {
  dir.write("real.brd", "old");
  fs::create_symlink("real.brd", dir / "link.brd");
  fs::create_hard_link(dir / "real.brd", dir / "other.brd");
  files.open(1, "real.brd");
  EXPECT_EQ(raisedBy([&] { files.open(2, "link.brd"); }), err::FileAlreadyOpen);
  EXPECT_EQ(raisedBy([&] { files.open(3, "other.brd"); }), err::FileAlreadyOpen);
}

struct NameCase {
  const char* name;
  const char* fileName;
  ErrorCode expected;
};

class RefusedName : public OutputFileTest, public ::testing::WithParamInterface<NameCase> {};

// The directory starts empty, so finding it empty afterwards shows that the refusal came before a
// destination or a temporary file was left there.
TEST_P(RefusedName, RaisesAndCreatesNothing) {
  EXPECT_EQ(raisedBy([&] { files.open(1, GetParam().fileName); }), GetParam().expected);
  EXPECT_FALSE(files.isOpen(1));
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// An empty name shares its code with a bad file number, not with a bad name. A device prefix
// counts in either case of letters, and also with a file name after it.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedName,
    ::testing::Values(NameCase{"Empty", "", err::BadFileNameOrNumber},
                      NameCase{"Device", "LPT1:board.brd", err::DeviceUnavailable},
                      NameCase{"DeviceLowerCase", "scrn:", err::DeviceUnavailable},
                      NameCase{"RefusedByte", "bo+ard.brd", err::BadFileName},
                      NameCase{"Wildcard", "*.brd", err::BadFileName},
                      NameCase{"LeadingDot", ".brd", err::BadFileName},
                      NameCase{"MissingDirectory", "nowhere/board.brd", err::PathNotFound}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(OutputFileTest, RefusesAReadOnlyFileAndLeavesItAsItWas) {
  // The permission bits decide even where the kernel would let us write
  // (as the superuser).
  const auto file = dir.write("board.brd", "precious");
  // Sets mode 0444. The file stays replaceable as far as its directory is concerned, since a
  // rename needs write permission on the directory and not on the file, so the refusal has to come
  // from looking at these bits.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(raisedBy([&] { files.open(1, "board.brd"); }), err::PathFileAccessError);
  EXPECT_FALSE(files.isOpen(1));
  EXPECT_EQ(TempDir::read(file), "precious");
  EXPECT_EQ(modeOf(file) & 07777, 0444u);
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST_F(OutputFileTest, RefusesADirectoryOrOtherNonPlainFileOfThatName) {
  fs::create_directory(dir / "board.brd");
  EXPECT_EQ(raisedBy([&] { files.open(1, "board.brd"); }), err::PathFileAccessError);
  // A FIFO is the awkward case, because an ordinary open for writing waits until a reader comes.
  // It has to be told by its type first. Number 1 is free again after the refused directory, or
  // this would raise FileAlreadyOpen.
  ASSERT_EQ(::mkfifo((dir / "pipe.brd").c_str(), 0666), 0);
  EXPECT_EQ(raisedBy([&] { files.open(1, "pipe.brd"); }), err::PathFileAccessError);
  EXPECT_TRUE(fs::is_directory(dir / "board.brd"));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.brd"));
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST_F(OutputFileTest, KeepsThePermissionBitsOfTheReplacedFile) {
  for (mode_t bits : {mode_t{0640}, mode_t{0600}, mode_t{0755}, mode_t{0222}}) {
    const auto file = dir.write("board.brd", "old");
    // chmod sets the bits exactly, while the mode of a newly created file is cut by the umask. The
    // same name is used on each pass, so the bits are set afresh each time.
    ASSERT_EQ(::chmod(file.c_str(), bits), 0);
    writeAndRead({"new"});
    EXPECT_EQ(modeOf(file) & 07777, bits) << std::oct << bits;
  }
}

// The umask belongs to the whole process, so it has to be put back even when a test leaves its
// scope early. Setting a new mask returns the old one, which is kept for the destructor.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

TEST_F(OutputFileTest, GivesANewFileTheDefaultPermissionsLessTheUmask) {
  for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}}) {
    ScopedUmask scoped(mask);
    // The file of the pass before has to go, or its permission bits would be carried over and the
    // new mask would have no effect.
    fs::remove(dir / "board.brd");
    writeAndRead({"new"});
    // With umask 027, 0666 becomes 0640; with 022 it becomes 0644, and with 0 it stays 0666.
    EXPECT_EQ(modeOf(dir / "board.brd") & 07777, 0666u & ~mask) << "umask " << std::oct << mask;
  }
}

TEST_F(OutputFileTest, KeepsTheOwnerOfTheReplacedFileWhenRunAsSuperuser) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another user";
  const auto file = dir.write("board.brd", "old");
  // Plain numbers will do, as chown does not need an account behind them. They differ from each
  // other so that user and group taken for one another would show.
  ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
  writeAndRead({"new"});
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
}

// A rename onto the link's own path would replace the link and leave the target old. So the link
// must still be a link with the same text, and the new bytes must be in the target. Both folders
// are searched for leftovers.
TEST_F(OutputFileTest, WritesThroughASymbolicLink) {
  fs::create_directory(dir / "real");
  dir.write("real/target.brd", "old");
  fs::create_symlink("real/target.brd", dir / "board.brd");
  EXPECT_EQ(writeAndRead({"new"}), "new");
  EXPECT_TRUE(fs::is_symlink(dir / "board.brd"));
  EXPECT_EQ(fs::read_symlink(dir / "board.brd"), "real/target.brd");
  EXPECT_EQ(TempDir::read(dir / "real/target.brd"), "new");
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
  EXPECT_TRUE(tempFilesIn(dir / "real").empty());
}

// Here the link is there but its target is not, so the file has to be created under the target's
// name while the link stays as it is.
TEST_F(OutputFileTest, CreatesTheFileThatADanglingLinkNames) {
  fs::create_symlink("made.brd", dir / "board.brd");
  writeAndRead({"new"});
  EXPECT_TRUE(fs::is_symlink(dir / "board.brd"));
  EXPECT_EQ(TempDir::read(dir / "made.brd"), "new");
}

// The name asked for differs from the one on disk only in case. The bytes must go to the existing
// spelling, and the count of one entry shows that no second file appeared beside it.
TEST_F(OutputFileTest, ReplacesTheExistingCaseTwin) {
  dir.write("Level1.BRD", "old");
  files.open(1, "level1.brd");
  files.append(1, "new");
  files.close(1);
  EXPECT_EQ(TempDir::read(dir / "Level1.BRD"), "new");
  EXPECT_FALSE(fs::exists(dir / "level1.brd"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// One file replaces an old one and the other is new. Of the 2000 bytes, 1536 have gone to the
// temporary file and 464 are still in the buffer, so abandoning has to drop both parts.
TEST_F(OutputFileTest, AbandoningKeepsTheOldFileAndRemovesTheNewOne) {
  dir.write("board.brd", "old");
  files.open(1, "board.brd");
  files.open(2, "fresh.brd");
  files.append(1, patternBytes(2000));
  files.abandonAll();
  EXPECT_FALSE(files.anyOpen());
  EXPECT_EQ(TempDir::read(dir / "board.brd"), "old");
  EXPECT_FALSE(fs::exists(dir / "fresh.brd"));
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST_F(OutputFileTest, DroppingTheOutputFilesAbandonsWhatIsOpen) {
  dir.write("board.brd", "old");
  {
    // A second object in its own scope, so that its destructor runs before the checks. It must act
    // like abandonAll and not like closeAll: a half-finished file never replaces the old one.
    OutputFiles others;
    others.open(7, "board.brd");
    others.append(7, "new");
  }
  EXPECT_EQ(TempDir::read(dir / "board.brd"), "old");
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST_F(OutputFileTest, CloseAllPutsEveryOpenFileInPlace) {
  // Opened as 3 then 1 and filled the other way round, so bytes sent to the wrong number would
  // show.
  files.open(3, "c.brd");
  files.open(1, "a.brd");
  files.append(1, "a");
  files.append(3, "c");
  files.closeAll();
  EXPECT_FALSE(files.anyOpen());
  EXPECT_EQ(TempDir::read(dir / "a.brd"), "a");
  EXPECT_EQ(TempDir::read(dir / "c.brd"), "c");
}

TEST_F(OutputFileTest, AShortWriteIsDiskFullAndKeepsTheOldFile) {
  dir.write("board.brd", "old board");
  files.open(1, "board.brd");
  std::optional<ErrorCode> raised;
  {
    // Of 1500 bytes, 1024 have to leave the buffer during the append, which crosses the limit of
    // 1000, so the error comes from append and not from close. The limit ends with the block,
    // before the checks.
    ScopedFileSizeLimit limit(1000);
    raised = raisedBy([&] { files.append(1, patternBytes(1500)); });
  }
  EXPECT_EQ(raised, err::DiskFull);
  EXPECT_FALSE(files.isOpen(1));  // the failure frees the number
  // Since the number is already free, a later close passes it over and does not raise the same
  // error twice.
  EXPECT_EQ(raisedBy([&] { files.close(1); }), std::nullopt);
  EXPECT_EQ(TempDir::read(dir / "board.brd"), "old board");
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST_F(OutputFileTest, AFailingWriteAtCloseIsDiskFullAndKeepsTheOldFile) {
  dir.write("board.brd", "old board");
  files.open(1, "board.brd");
  // 300 bytes fit in the buffer, so this append writes nothing and succeeds. The limit of 100 is
  // first met when close writes the rest.
  files.append(1, patternBytes(300));
  std::optional<ErrorCode> raised;
  {
    ScopedFileSizeLimit limit(100);
    raised = raisedBy([&] { files.close(1); });
  }
  EXPECT_EQ(raised, err::DiskFull);
  EXPECT_FALSE(files.isOpen(1));
  EXPECT_EQ(TempDir::read(dir / "board.brd"), "old board");
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

// The batch commit: every file written out as it is staged, then synced
// together, then put in place. A file that fails keeps its old file; the
// others go on.
TEST_F(OutputFileTest, StagedFilesGoInPlaceWhenAFileInTheMiddleFails) {
  dir.write("a.brd", "old a");
  dir.write("b.brd", "old b");
  fs::create_hard_link(dir / "b.brd", dir / "b-link.brd");  // rewritten in place, kept bytes put back
  dir.write("c.brd", "old c");
  const std::string large = patternBytes(300);
  std::vector<std::optional<ErrorCode>> raised;
  {
    // The limit covers the staging alone, because that is where the bytes are written. The
    // five-byte files fit under 100 and the two of 300 bytes do not; the commit then runs without
    // a limit.
    ScopedFileSizeLimit limit(100);
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"a.brd", "new a"}, {"b.brd", large}, {"c.brd", large}, {"d.brd", "new d"}, {"e.brd", "new e"}})
      raised.push_back(raisedBy([&] { files.stagePath(name, bytes, anywhere); }));
  }
  EXPECT_EQ(raised, (std::vector<std::optional<ErrorCode>>{std::nullopt, err::DiskFull, err::DiskFull,
                                                           std::nullopt, std::nullopt}));
  // A file that failed while being staged is not part of the batch, so five attempts leave three
  // outcomes: a, d and e.
  EXPECT_EQ(files.commitStaged(), std::vector<OutputFiles::Outcome>(3));
  EXPECT_EQ(TempDir::read(dir / "a.brd"), "new a");
  EXPECT_EQ(TempDir::read(dir / "b.brd"), "old b");
  EXPECT_EQ(TempDir::read(dir / "b-link.brd"), "old b");
  EXPECT_EQ(TempDir::read(dir / "c.brd"), "old c");
  EXPECT_EQ(TempDir::read(dir / "d.brd"), "new d");
  EXPECT_EQ(TempDir::read(dir / "e.brd"), "new e");
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST_F(OutputFileTest, StagedFilesAreWrittenAsCloseWouldAcrossFoldersAndWays) {
  fs::create_directory(dir / "sub");
  // A file with a second hard link must be written in place, since a rename would leave the other
  // name on the old bytes. It shrinks from 2000 to 700 bytes, so the old tail has to be cut off as
  // well.
  dir.write("linked.brd", patternBytes(2000, 1));
  fs::create_hard_link(dir / "linked.brd", dir / "sub/other-name.brd");
  dir.write("shorter.brd", patternBytes(3000, 2));
  ::chmod((dir / "shorter.brd").c_str(), 0640);
  files.stagePath("linked.brd", patternBytes(700, 4), anywhere);
  files.stagePath("sub/new.brd", patternBytes(513, 5), anywhere);
  files.stagePath("shorter.brd", "short", anywhere);
  EXPECT_EQ(files.commitStaged(), std::vector<OutputFiles::Outcome>(3));
  EXPECT_EQ(TempDir::read(dir / "linked.brd"), patternBytes(700, 4));
  EXPECT_EQ(TempDir::read(dir / "sub/other-name.brd"), patternBytes(700, 4));
  EXPECT_EQ(TempDir::read(dir / "sub/new.brd"), patternBytes(513, 5));
  EXPECT_EQ(TempDir::read(dir / "shorter.brd"), "short");
  EXPECT_EQ(modeOf(dir / "shorter.brd") & 07777, 0640U);
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
  EXPECT_TRUE(tempFilesIn(dir / "sub").empty());
  // Nothing staged: nothing to do, nothing fails.
  EXPECT_TRUE(files.commitStaged().empty());
}

// Where a staged file goes: its folder and its name there, links followed,
// the same however the folder is reached; the check refuses before anything
// is made.
TEST_F(OutputFileTest, AStagedFileIsKnownByItsFolderAndNameAndTheCheckComesFirst) {
  fs::create_directory(dir / "sub");
  fs::create_directory_symlink("sub", dir / "alias");
  fs::create_symlink("sub/real.brd", dir / "link.brd");
  dir.write("sub/real.brd", "old");
  std::vector<OutputFiles::Destination> seen;
  // Records what the check is given, so it can be compared with what stagePath returns.
  const auto note = [&](const OutputFiles::Destination& destination) { seen.push_back(destination); };
  const OutputFiles::Destination fresh = files.stagePath("alias/new.brd", "new", note);
  const OutputFiles::Destination linked = files.stagePath("link.brd", "replaced", note);
  ASSERT_EQ(seen.size(), 2u);
  struct stat folder {};
  // stat follows links, so this is the folder that both alias and link.brd lead to. Device and
  // inode identify it whatever path was used.
  ASSERT_EQ(::stat((dir / "sub").c_str(), &folder), 0);
  struct stat real {};
  // Taken before the commit, while the name still belongs to the old file; linked.inode is the
  // inode of that file and not of its replacement.
  ASSERT_EQ(::stat((dir / "sub/real.brd").c_str(), &real), 0);
  for (const auto& destination : {fresh, linked, seen[0], seen[1]}) {
    EXPECT_EQ(destination.folderDevice, folder.st_dev);
    EXPECT_EQ(destination.folderInode, folder.st_ino);
  }
  EXPECT_EQ(fresh.name, "new.brd");
  EXPECT_FALSE(fresh.exists);
  EXPECT_EQ(linked.name, "real.brd");
  EXPECT_TRUE(linked.exists);
  EXPECT_EQ(linked.inode, real.st_ino);

  // A type unrelated to RunError, to show that whatever the check throws passes through stagePath
  // unchanged. The refused file adds no outcome to the commit, and the two staged before it still
  // go in place.
  struct Refused {};
  EXPECT_THROW(files.stagePath("sub/refused.brd", "no", [](const OutputFiles::Destination&) { throw Refused{}; }),
               Refused);
  EXPECT_EQ(files.commitStaged(), std::vector<OutputFiles::Outcome>(2));
  EXPECT_EQ(TempDir::read(dir / "sub/new.brd"), "new");
  EXPECT_EQ(TempDir::read(dir / "sub/real.brd"), "replaced");
  EXPECT_TRUE(fs::is_symlink(dir / "link.brd"));
  EXPECT_FALSE(fs::exists(dir / "sub/refused.brd"));
  EXPECT_TRUE(tempFilesIn(dir / "sub").empty());
}

// A small file system of our own that really fills up; it needs the
// superuser to mount it.
class FullDiskTest : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, but TearDown still runs, so mounted_ is set only
  // after the mount has succeeded.
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs the superuser";
    if (::mount("quarnel-test", dir.path().c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    // The mount covers dir, so it has to go before dir is destroyed. MNT_DETACH lets it go even if
    // files still holds something open, as the members outlive TearDown.
    if (mounted_) ::umount2(dir.path().c_str(), MNT_DETACH);
  }

  // Fills the disk with one file until no byte more fits.
  void fillDisk() { testing::fillFileSystem(dir / "filler"); }

  // This fixture does not enter the directory, so its tests give full paths, through openPath and
  // stagePath.
  TempDir dir;
  OutputFiles files;

 private:
  bool mounted_ = false;
};

TEST_F(FullDiskTest, ReportsDiskFullAndKeepsTheOldBoardWhole) {
  const std::string old = patternBytes(5000, 3);
  dir.write("board.brd", old);
  files.openPath(1, (dir / "board.brd").string());
  std::optional<ErrorCode> raised = raisedBy([&] {
    // 100 times 4500 is 450000 bytes against a disk of 64k, so the space must run out along the
    // way. The first error ends the step, and the close after the loop is then not reached.
    for (int i = 0; i < 100; ++i) files.append(1, patternBytes(4500));
    files.close(1);
  });
  EXPECT_EQ(raised, err::DiskFull);
  EXPECT_FALSE(files.isOpen(1));
  EXPECT_EQ(TempDir::read(dir / "board.brd"), old);
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST_F(FullDiskTest, ReportsDiskFullWhenTheLastBytesDoNotFitAtClose) {
  dir.write("board.brd", "old board");
  // The old board is written first and the disk filled before the open. The eleven bytes appended
  // later stay in the buffer, so it is the close that finds no room.
  fillDisk();
  files.openPath(1, (dir / "board.brd").string());
  files.append(1, "a few bytes");
  EXPECT_EQ(raisedBy([&] { files.close(1); }), err::DiskFull);
  EXPECT_EQ(TempDir::read(dir / "board.brd"), "old board");
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST_F(FullDiskTest, RefusesToWriteOnAReadOnlyMedium) {
  dir.write("board.brd", "old board");
  // The superuser passes over permission bits but not over a read-only mount, so the refusal
  // really comes from the medium. The old board has to be written before this remount.
  if (::mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    GTEST_SKIP() << "cannot make the tmpfs read-only: " << std::strerror(errno);
  }
  EXPECT_EQ(raisedBy([&] { files.openPath(1, (dir / "board.brd").string()); }), err::PermissionDenied);
  // Number 1 can be used again because the refused open before it did not bind it. This time there
  // is no old file, and the code must be the same.
  EXPECT_EQ(raisedBy([&] { files.openPath(1, (dir / "new.brd").string()); }), err::PermissionDenied);
  EXPECT_FALSE(files.anyOpen());
  EXPECT_EQ(TempDir::read(dir / "board.brd"), "old board");
}

TEST_F(FullDiskTest, ADiskFullInTheMiddleOfACommitFailsOnlyTheFilesThatDoNotFit) {
  dir.write("b.brd", "old b");
  // Written whole as they are staged, before the disk fills.
  files.stagePath((dir / "a.brd").string(), patternBytes(600, 1), anywhere);
  files.stagePath((dir / "c.brd").string(), patternBytes(600, 3), anywhere);
  fillDisk();
  EXPECT_EQ(raisedBy([&] { files.stagePath((dir / "b.brd").string(), "new b", anywhere); }), err::DiskFull);
  // a and c already have their 600 bytes on the disk, so putting them in place needs no more room
  // for data and works on a full disk. b was refused while being staged and has no outcome here.
  EXPECT_EQ(files.commitStaged(), std::vector<OutputFiles::Outcome>(2));
  EXPECT_EQ(TempDir::read(dir / "a.brd"), patternBytes(600, 1));
  EXPECT_EQ(TempDir::read(dir / "b.brd"), "old b");
  EXPECT_EQ(TempDir::read(dir / "c.brd"), patternBytes(600, 3));
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

}  // namespace
}  // namespace quarnel
