// Saving over an existing board keeps what the old file carried, on real
// files: its other names, its extended attributes and access list, its
// owner and group when another user saves it, and a folder that the user
// may not write. Most cases need the superuser, to make files of other
// users and to act as one; they are skipped otherwise.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/run_error.h"
#include "files/output_files.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

constexpr uid_t kSaver = 2000;      // the user who saves
constexpr gid_t kSaverGroup = 2000;
constexpr uid_t kOwner = 2002;      // the user whose board it is
constexpr gid_t kSharedGroup = 2001;

std::string patternBytes(std::size_t count, unsigned seed) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 31 + seed + i / 256) & 0xFF);
  return bytes;
}

fs::path writeFile(const fs::path& path, const std::string& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  EXPECT_NE(out, nullptr) << path;
  if (out == nullptr) return path;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  return path;
}

// Saves `bytes` as `path` through the output files; the error raised, if any.
std::optional<ErrorCode> save(const fs::path& path, const std::vector<std::string>& appends) {
  OutputFiles files;
  try {
    files.openPath(1, path.string());
    for (const auto& bytes : appends) files.append(1, bytes);
    files.close(1);
  } catch (const RunError& error) {
    return error.code();
  }
  return std::nullopt;
}

// Runs `step` in a child process as user kSaver (groups as given); returns
// what it returned, or -1 when the child could not become that user.
int asSaver(const std::vector<gid_t>& groups, const std::function<int()>& step) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(kSaverGroup, kSaverGroup, kSaverGroup) != 0 ||
        ::setresuid(kSaver, kSaver, kSaver) != 0)
      ::_exit(255);
    ::_exit(step());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

// The error number of a save in the child, 0 for none.
int saveAsSaver(const std::vector<gid_t>& groups, const fs::path& path, const std::string& bytes) {
  return asSaver(groups, [&] {
    const auto raised = save(path, {bytes});
    return raised ? static_cast<int>(*raised) : 0;
  });
}

struct stat statOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

std::optional<std::string> attribute(const fs::path& path, const char* name) {
  char value[512];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(size));
}

// An access list in the kernel's form: user::rw-, user:<user>:rw-,
// group::r--, mask::rw-, other::r--.
std::string accessListGranting(uid_t user) {
  std::string blob;
  auto put = [&blob](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) blob += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  put(2, 4);  // version
  auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    put(tag, 2);
    put(perm, 2);
    put(id, 4);
  };
  constexpr std::uint32_t kNoId = 0xFFFFFFFF;
  entry(0x01, 6, kNoId);  // the owner
  entry(0x02, 6, user);   // the named user
  entry(0x04, 4, kNoId);  // the group
  entry(0x10, 6, kNoId);  // the mask
  entry(0x20, 4, kNoId);  // others
  return blob;
}

class SaveKeeps : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, for files of other users";
    // Other users must reach the folder.
    fs::permissions(dir.path(), fs::perms(0755));
  }
  TempDir dir;
  const std::string newBoard = patternBytes(4600, 5);
};

TEST_F(SaveKeeps, AHardLinkedBoardShowsTheNewBoardUnderBothNames) {
  writeFile(dir / "cave.brd", "old board");
  fs::create_hard_link(dir / "cave.brd", dir / "other.brd");
  const ino_t inode = statOf(dir / "cave.brd").st_ino;
  EXPECT_EQ(save(dir / "cave.brd", {newBoard}), std::nullopt);
  EXPECT_EQ(TempDir::read(dir / "cave.brd"), newBoard);
  EXPECT_EQ(TempDir::read(dir / "other.brd"), newBoard);
  EXPECT_EQ(statOf(dir / "cave.brd").st_ino, inode);
  EXPECT_EQ(statOf(dir / "cave.brd").st_nlink, 2u);
  EXPECT_EQ(testing::temporaryFilesIn(dir.path()), std::vector<std::string>{});
}

TEST_F(SaveKeeps, AShorterBoardRewrittenInPlaceLeavesNoOldBytes) {
  writeFile(dir / "cave.brd", patternBytes(9000, 1));
  fs::create_hard_link(dir / "cave.brd", dir / "other.brd");
  EXPECT_EQ(save(dir / "cave.brd", {"short"}), std::nullopt);
  EXPECT_EQ(TempDir::read(dir / "other.brd"), "short");
}

TEST_F(SaveKeeps, ExtendedAttributesAndTheAccessListAreKept) {
  const fs::path board = writeFile(dir / "cave.brd", "old board");
  fs::permissions(board, fs::perms(0644));
  const std::string acl = accessListGranting(kSaver);
  if (::setxattr(board.c_str(), "user.note", "kept", 4, 0) != 0 ||
      ::setxattr(board.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "the file system takes no extended attributes or access lists: " << std::strerror(errno);
  const auto aclBefore = attribute(board, "system.posix_acl_access");
  const mode_t modeBefore = statOf(board).st_mode & 07777;
  EXPECT_EQ(modeBefore, 0664u);  // the group bits show the mask

  EXPECT_EQ(save(board, {newBoard}), std::nullopt);
  EXPECT_EQ(TempDir::read(board), newBoard);
  EXPECT_EQ(attribute(board, "user.note"), "kept");
  EXPECT_EQ(attribute(board, "system.posix_acl_access"), aclBefore);
  EXPECT_EQ(statOf(board).st_mode & 07777, modeBefore);
}

TEST_F(SaveKeeps, AGroupMemberSavingASharedBoardKeepsItsOwnerAndGroup) {
  const fs::path folder = dir / "shared";
  fs::create_directory(folder);
  ASSERT_EQ(::chown(folder.c_str(), kOwner, kSharedGroup), 0);
  fs::permissions(folder, fs::perms(0775));
  const fs::path board = writeFile(folder / "cave.brd", "old board");
  ASSERT_EQ(::chown(board.c_str(), kOwner, kSharedGroup), 0);
  fs::permissions(board, fs::perms(0664));

  const int raised = saveAsSaver({kSharedGroup}, board, newBoard);
  ASSERT_NE(raised, -1) << "cannot act as another user here";
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(TempDir::read(board), newBoard);
  const struct stat after = statOf(board);
  EXPECT_EQ(after.st_uid, kOwner);
  EXPECT_EQ(after.st_gid, kSharedGroup);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  EXPECT_EQ(testing::temporaryFilesIn(folder), std::vector<std::string>{});
}

TEST_F(SaveKeeps, AWritableBoardInAFolderTheUserCannotWriteIsRewritten) {
  const fs::path folder = dir / "locked";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(0755));  // the superuser's: others may not add files
  const fs::path board = writeFile(folder / "cave.brd", "old board");
  ASSERT_EQ(::chown(board.c_str(), kSaver, kSaverGroup), 0);
  fs::permissions(board, fs::perms(0644));

  const int raised = saveAsSaver({}, board, newBoard);
  ASSERT_NE(raised, -1) << "cannot act as another user here";
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(TempDir::read(board), newBoard);
  EXPECT_EQ(statOf(board).st_uid, kSaver);
  EXPECT_EQ(testing::temporaryFilesIn(folder), std::vector<std::string>{});
}

TEST_F(SaveKeeps, AFolderPathNearTheLimitStillTakesTheBoard) {
  // Folders nested until the board's path is a few bytes short of the
  // limit, so that a temporary name beside it would be too long.
  const std::size_t folderLength = PATH_MAX - 4 - std::string_view("/cave.brd").size();
  fs::path folder = dir.path();
  while (folder.string().size() + 1 + 200 + 2 <= folderLength) {
    folder /= std::string(200, 'd');
    ASSERT_TRUE(fs::create_directory(folder));
  }
  folder /= std::string(folderLength - folder.string().size() - 1, 'e');
  ASSERT_TRUE(fs::create_directory(folder));
  const fs::path board = folder / "cave.brd";
  ASSERT_EQ(board.string().size(), static_cast<std::size_t>(PATH_MAX) - 4);
  EXPECT_EQ(save(board, {newBoard}), std::nullopt);
  EXPECT_EQ(TempDir::read(board), newBoard);
  EXPECT_EQ(save(board, {"again"}), std::nullopt);
  EXPECT_EQ(TempDir::read(board), "again");
}

// A small file system that really fills up, for each way of saving.
class FullDiskSave : public SaveKeeps {
 protected:
  void SetUp() override {
    SaveKeeps::SetUp();
    if (IsSkipped()) return;
    disk = dir / "disk";
    fs::create_directory(disk);
    if (::mount("quarnel-test", disk.c_str(), "tmpfs", 0, "size=256k,mode=0777") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(disk.c_str(), MNT_DETACH);
  }
  // Fills the disk, then frees `room` bytes again.
  void fillDiskLeaving(std::size_t room) {
    if (room > 0) writeFile(disk / "spare", std::string(room, 's'));
    testing::fillFileSystem(disk / "filler");
    if (room > 0) fs::remove(disk / "spare");
  }
  // Many blocks of new board, far more than the disk takes.
  std::vector<std::string> hugeBoard() const { return std::vector<std::string>(100, patternBytes(4500, 9)); }

  fs::path disk;

 private:
  bool mounted_ = false;
};

TEST_F(FullDiskSave, TheSafeReplaceKeepsTheOldBoard) {
  const std::string old = patternBytes(5000, 3);
  const fs::path board = writeFile(disk / "cave.brd", old);
  fillDiskLeaving(0);
  EXPECT_EQ(save(board, hugeBoard()), err::DiskFull);
  EXPECT_EQ(TempDir::read(board), old);
  EXPECT_EQ(testing::temporaryFilesIn(disk), std::vector<std::string>{});
}

TEST_F(FullDiskSave, TheRewriteInPlaceWithACopyBesidePutsTheOldBoardBack) {
  const std::string old = patternBytes(5000, 3);
  const fs::path board = writeFile(disk / "cave.brd", old);
  fs::create_hard_link(board, disk / "other.brd");
  fillDiskLeaving(16 * 1024);  // room for the copy, not for the new board
  EXPECT_EQ(save(board, hugeBoard()), err::DiskFull);
  EXPECT_EQ(TempDir::read(board), old);
  EXPECT_EQ(TempDir::read(disk / "other.brd"), old);
  EXPECT_EQ(testing::temporaryFilesIn(disk), std::vector<std::string>{});
}

TEST_F(FullDiskSave, TheRewriteInPlaceWithACopyInMemoryPutsTheOldBoardBack) {
  const std::string old = patternBytes(5000, 3);
  const fs::path board = writeFile(disk / "cave.brd", old);
  fs::create_hard_link(board, disk / "other.brd");
  fillDiskLeaving(0);  // no room even for the copy
  EXPECT_EQ(save(board, hugeBoard()), err::DiskFull);
  EXPECT_EQ(TempDir::read(board), old);
  EXPECT_EQ(TempDir::read(disk / "other.brd"), old);
  EXPECT_EQ(testing::temporaryFilesIn(disk), std::vector<std::string>{});
}

TEST_F(FullDiskSave, ARewriteForAnotherUserPutsTheOldBoardBack) {
  const fs::path folder = disk / "locked";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(0755));
  const std::string old = patternBytes(5000, 3);
  const fs::path board = writeFile(folder / "cave.brd", old);
  ASSERT_EQ(::chown(board.c_str(), kSaver, kSaverGroup), 0);
  fillDiskLeaving(0);
  const int raised = asSaver({}, [&] {
    const auto error = save(board, hugeBoard());
    return error ? static_cast<int>(*error) : 0;
  });
  ASSERT_NE(raised, -1) << "cannot act as another user here";
  EXPECT_EQ(raised, static_cast<int>(err::DiskFull));
  EXPECT_EQ(TempDir::read(board), old);
  EXPECT_EQ(testing::temporaryFilesIn(folder), std::vector<std::string>{});
}

}  // namespace
}  // namespace quarnel
