// Output files known by a number from 1 to 255: opened, appended to byte for
// byte through a 512-byte buffer, and closed.
//
// The bytes go to a fresh temporary file beside the target, which takes its
// place only when it is closed, carrying the old file's owner, group, mode
// and extended attributes (access lists among them). Where a new file could
// not carry them all, or the old file has other names, or its folder takes
// no new file, the old file is rewritten in place instead, its old bytes
// kept until the new ones are complete and put back on any failure. Either
// way the file on disk ends as the complete new one or the old one as it was.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_string.h"
#include "core/error_code.h"

namespace quarnel {

class OutputFiles {
 public:
  static constexpr int kFirstNumber = 1;
  static constexpr int kLastNumber = 255;
  static constexpr std::size_t kBufferSize = 512;

  OutputFiles();
  // Files still open are abandoned: what they were to replace stays as it was.
  ~OutputFiles();
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // Checks `name` as a file name for output (52, 64, 68), then binds `number`.
  // Raises 52 for a number outside 1-255, 55 when the number is bound or the
  // same file is open under another number, 75 when the file exists and may
  // not be written (read-only by its permission bits or by the kernel, or a
  // directory or other non-regular file), and the file system's reasons
  // otherwise (75 too for a file to be rewritten in place that may not be
  // read, since its old bytes could not be kept). Nothing on disk changes
  // but the new temporary file, or the copy of the old bytes.
  void open(int number, const ByteString& name);
  // As open, for a path that has passed the name check already (UTF-8).
  void openPath(int number, const std::string& path);

  // Adds the bytes, unchanged, after those appended before. Raises 52 when
  // the number is not bound. A failing write abandons the file (the number
  // is free again, the old file stays) and raises 61 for no room.
  void append(int number, const ByteString& bytes);

  // Writes the rest, syncs and puts the new file in place of the old one
  // (a new one gets 0666 less the umask); a symbolic link stays and the
  // file it points to is replaced.
  // A number that is not bound is passed over. On failure the file is
  // abandoned as in append and the error raised.
  void close(int number);

  // Closes every open file, lowest number first; the first failure raises
  // and leaves the files after it open.
  void closeAll();

  // Where an output goes, links followed: the identity of the folder that
  // holds it and its name there, whether or not the file exists yet; and
  // the file itself when it does.
  struct Destination {
    dev_t folderDevice = 0;
    ino_t folderInode = 0;
    std::string name;
    bool exists = false;
    dev_t device = 0;  // of the file, when it exists
    ino_t inode = 0;
  };
  // Raises to refuse a destination; nothing is made for it then.
  using DestinationCheck = std::function<void(const Destination&)>;

  // Writes `bytes` in one piece to a new file for `path` (a path that has
  // passed the name check already, UTF-8), set aside to be put in place by
  // the next commitStaged. `check` sees where the file goes before anything
  // is made; telling two outputs of the same file apart is its caller's.
  // Raises as open does for a file that may not be written, and as a
  // failing write in append does (61 for no room, 7 for no memory left to
  // keep the file); the old file then stays as it was. Returns where the
  // file goes.
  Destination stagePath(const std::string& path, std::string_view bytes, const DestinationCheck& check);

  // Puts every staged file in place as close does, with the syncs shared:
  // they are made durable together (one sync of a file system where that is
  // enough, else each file on its own), then put in place, then each of
  // their folders synced once. A file that fails is abandoned as in close,
  // its old file as it was; the others go on. Gives how each file fared, in
  // the order they were staged. Never raises; nothing is staged afterwards.
  struct Outcome {
    ErrorCode code = err::None;  // err::None for a file put in place
    int systemError = 0;         // the errno value of the failure, when the system gave one
    friend bool operator==(const Outcome&, const Outcome&) = default;
  };
  std::vector<Outcome> commitStaged() noexcept;

  // Drops every open and staged file without putting it in place; never
  // raises.
  void abandonAll() noexcept;

  bool isOpen(int number) const;
  bool anyOpen() const;

  // One open file; the steps that start a save work on it.
  struct OpenFile;
  // The folder of open files, shared by those in the same one.
  struct Folder;

 private:
  static bool inRange(int number) { return number >= kFirstNumber && number <= kLastNumber; }
  OpenFile& boundFile(int number);
  std::shared_ptr<const Folder> folderFor(const std::string& directory) const;
  bool isOpenElsewhere(const OpenFile& file) const;
  static std::unique_ptr<OpenFile> newFile(std::size_t bufferSize);

  std::array<std::unique_ptr<OpenFile>, kLastNumber + 1> files_;
  std::vector<std::unique_ptr<OpenFile>> staged_;
  std::vector<Outcome> stagedResults_;  // as long as staged_, kept ready so that a commit needs no memory
  std::uint64_t opened_ = 0;  // files opened so far, to tell which came first
};

}  // namespace quarnel
