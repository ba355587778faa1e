// The file name check: refuses names that no file may have, and finds on the
// case-telling UTF-8 file system the file that a name stands for.
#include "files/file_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <vector>

#include "core/run_error.h"
#include "files/file_system.h"
#include "screen/cp437.h"

namespace quarnel {
namespace {

// Names that stand for devices when a ":" follows them. None of these
// devices exists here; the names are kept only so that they are refused.
constexpr std::array<std::string_view, 9> kDeviceNames = {"kybd", "scrn", "cons", "com1", "com2",
                                                          "lpt1", "lpt2", "lpt3", "pipe"};

// Bytes that no part of a name may hold, besides the control codes.
constexpr std::string_view kRefusedBytes = "\"+,:;<=>[]|";

bool isSeparator(char byte) { return byte == '/' || byte == '\\'; }
bool isWildcard(char byte) { return byte == '*' || byte == '?'; }
bool isRefusedByte(char byte) {
  return static_cast<unsigned char>(byte) < 32 || kRefusedBytes.find(byte) != std::string_view::npos;
}

bool isDeviceName(const ByteString& name) {
  if (name.size() < 5 || name[4] != ':') return false;
  const ByteString head = foldCase(std::string_view(name).substr(0, 4));
  return std::find(kDeviceNames.begin(), kDeviceNames.end(), head) != kDeviceNames.end();
}

// The parts between separators. Empty parts in the middle ("a//b") say
// nothing and are dropped; the last part stays even when empty, since a
// name ending in a separator names a directory.
std::vector<ByteString> splitParts(std::string_view rest) {
  std::vector<ByteString> parts(1);
  for (char byte : rest) {
    if (!isSeparator(byte)) {
      parts.back().push_back(byte);
    } else if (!parts.back().empty()) {
      parts.emplace_back();
    }
  }
  return parts;
}

bool isStep(const ByteString& part) { return part == "." || part == ".."; }

// The byte rules that every part must keep; `isLast` parts may not hold a
// wildcard unless wildcards are allowed.
void checkPart(const ByteString& part, bool isLast, NameUse use) {
  if (isStep(part)) return;
  if (!part.empty() && part.front() == '.') raise(err::BadFileName);
  if (std::count(part.begin(), part.end(), '.') > 1) raise(err::BadFileName);
  for (char byte : part) {
    if (isRefusedByte(byte)) raise(err::BadFileName);
    if (isLast && use != NameUse::Listing && isWildcard(byte)) raise(err::BadFileName);
  }
  if (cp437::bytesToUtf8Name(part).size() > NAME_MAX) raise(err::BadFileName);
}

// The directory parts of an absolute path, "/a/b" giving {"a", "b"}.
std::vector<std::string> splitAbsolute(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char byte : path) {
    if (byte != '/') {
      part.push_back(byte);
    } else if (!part.empty()) {
      parts.push_back(std::move(part));
      part.clear();
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

std::string joinAbsolute(const std::vector<std::string>& parts) {
  if (parts.empty()) return "/";
  std::string path;
  for (const auto& part : parts) path += "/" + part;
  return path;
}

std::string childPath(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

// The spelling on disk of the entry `part` (program bytes) in `directory`:
// the exact name if it is there; otherwise, of the entries that show as
// `part` or differ from it only in case, the first in byte order, preferring
// those that show exactly as typed. Without any, the name as typed.
std::string findOnDisk(const std::string& directory, const ByteString& part) {
  std::string typed = cp437::bytesToUtf8Name(part);
  struct stat info {};
  if (::lstat(childPath(directory, typed).c_str(), &info) == 0) return typed;

  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return typed;
  const ByteString folded = foldCase(part);
  std::optional<std::string> sameBytes;
  std::optional<std::string> sameFolded;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const ByteString shown = cp437::utf8NameToBytes(name);
    if (shown == part) {
      if (!sameBytes || name < *sameBytes) sameBytes = name;
    } else if (foldCase(shown) == folded) {
      if (!sameFolded || name < *sameFolded) sameFolded = name;
    }
  }
  ::closedir(dir);
  if (sameBytes) return *sameBytes;
  if (sameFolded) return *sameFolded;
  return typed;
}

}  // namespace

CheckedName checkName(const ByteString& name, NameUse use) {
  if (use != NameUse::Listing) {
    if (name.empty()) raise(err::BadFileNameOrNumber);
    if (isDeviceName(name)) raise(use == NameUse::Loader ? err::IllegalFunctionCall : err::DeviceUnavailable);
  }
  // There are no drives here, so a drive letter names a device that is not there.
  if (name.size() >= 2 && name[1] == ':') raise(err::DeviceUnavailable);

  const bool absolute = !name.empty() && isSeparator(name.front());
  std::vector<std::string> directory;
  if (!absolute) {
    const auto current = currentDirectory();
    if (!current) raise(err::DeviceUnavailable);
    directory = splitAbsolute(*current);
  }

  std::vector<ByteString> parts = splitParts(name);
  for (std::size_t i = 0; i < parts.size(); ++i) checkPart(parts[i], i + 1 == parts.size(), use);

  // A last part "." or ".." is a step like the others and leaves no name.
  if (isStep(parts.back())) parts.emplace_back();
  ByteString lastPart = std::move(parts.back());
  parts.pop_back();

  for (const auto& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (directory.empty()) raise(err::BadFileName);
      directory.pop_back();
      continue;
    }
    directory.push_back(findOnDisk(joinAbsolute(directory), part));
  }

  CheckedName checked;
  checked.directory = joinAbsolute(directory);
  if (lastPart.empty()) {
    checked.path = checked.directory;
  } else {
    const std::string onDisk = use == NameUse::Listing ? cp437::bytesToUtf8Name(lastPart)
                                                       : findOnDisk(checked.directory, lastPart);
    checked.path = childPath(checked.directory, onDisk);
  }
  checked.lastPart = std::move(lastPart);
  // The system refuses longer paths itself; refuse them here as a bad name.
  if (checked.path.size() >= PATH_MAX) raise(err::BadFileName);
  return checked;
}

std::string checkFileName(const ByteString& name, NameUse use) { return checkName(name, use).path; }

bool isNameByte(char byte) { return !isRefusedByte(byte) && !isWildcard(byte) && !isSeparator(byte); }

std::string parentDirectory(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace quarnel
