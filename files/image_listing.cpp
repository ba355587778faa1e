// The image listing: reads the directory, matches the names, and prints the
// entries four to a line, 18 columns each.
#include "files/image_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/run_error.h"
#include "files/file_name.h"
#include "screen/cp437.h"
#include "screen/showable.h"

namespace quarnel {
namespace {

constexpr int kEntryColumns = 18;
constexpr int kNameColumns = 8;
constexpr int kExtensionColumns = 4;  // the "." and three characters
constexpr std::string_view kDirectoryMark = "<DIR> ";
constexpr std::string_view kFileMark = "      ";

struct Entry {
  ByteString name;    // program bytes
  ByteString folded;  // the name folded once, for the sort
  bool isDirectory = false;
};

// A name splits at its first "." into the name proper and the extension.
struct NameParts {
  std::string_view base;
  std::string_view extension;  // without the "."
  bool hasDot = false;
};

NameParts splitAtDot(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}, false};
  return {name.substr(0, dot), name.substr(dot + 1), true};
}

// A byte of a part, folded to lower case, or kPadding past its end.
constexpr int kPadding = -1;

int foldedAt(std::string_view part, std::size_t i) {
  if (i >= part.size()) return kPadding;
  return foldByte(part[i]);
}

// One part against its pattern, position by position, the shorter padded
// as on the PC: "?" takes any character or the padding, "*" takes the rest
// of the part (anything after it in the pattern is ignored), and any other
// byte must equal the name's without regard to case.
bool partMatches(std::string_view pattern, std::string_view part) {
  const std::size_t positions = std::max(pattern.size(), part.size());
  for (std::size_t i = 0; i < positions; ++i) {
    const int want = foldedAt(pattern, i);
    if (want == '*') return true;
    if (want == '?') continue;
    if (want != foldedAt(part, i)) return false;
  }
  return true;
}

// Ordinary files and directories, followed through symbolic links; FIFOs,
// devices, sockets and dangling links are no images and are not listed.
std::vector<Entry> readMatchingEntries(const std::string& directory, const ByteString& pattern) {
  // Closed on every way out, a failure to allocate included.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
  if (dir == nullptr) raise(err::FileNotFound);
  std::vector<Entry> found;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (entry->d_name[0] == '.') continue;  // hidden, and "." and ".."
    ByteString name = cp437::utf8NameToBytes(entry->d_name);
    if (!matchesPattern(pattern, name)) continue;
    // The directory itself tells the type of most entries; only links and
    // file systems that do not say need a look at the entry.
    bool isDirectory = entry->d_type == DT_DIR;
    if (entry->d_type != DT_REG && entry->d_type != DT_DIR) {
      struct stat info {};
      if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, 0) != 0) continue;
      if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
      isDirectory = S_ISDIR(info.st_mode);
    }
    ByteString folded = foldCase(name);
    found.push_back({std::move(name), std::move(folded), isDirectory});
  }
  // The system yields the entries in no useful order. By name regardless of
  // case, then, for names that differ only in case, by their bytes.
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.folded, a.name) < std::tie(b.folded, b.name);
  });
  return found;
}

// The name in 8 columns and the extension in 4 when it fits that form,
// otherwise the whole name; then the mark, the whole padded to a multiple
// of 18 columns.
ByteString entryText(const Entry& entry, Showing where) {
  const NameParts parts = splitAtDot(entry.name);
  ByteString text;
  if (parts.base.size() <= kNameColumns && parts.extension.size() < kExtensionColumns) {
    text.assign(parts.base);
    text.resize(kNameColumns, ' ');
    if (parts.hasDot) {
      text += '.';
      text += parts.extension;
    }
    text.resize(kNameColumns + kExtensionColumns, ' ');
  } else {
    text.assign(entry.name);
  }
  const std::size_t markColumns = kDirectoryMark.size();
  const std::size_t width = (text.size() + markColumns + kEntryColumns - 1) / kEntryColumns * kEntryColumns;
  text.resize(width - markColumns, ' ');
  text += entry.isDirectory ? kDirectoryMark : kFileMark;
  makeShowable(text, where);  // no byte of the name acts where it is printed
  return text;
}

void printEntry(Console& console, const Entry& entry) {
  const ByteString text = entryText(entry, console.showing());
  const int width = static_cast<int>(text.size());
  auto column = [&] { return console.cursorColumn() - 1; };
  // A wide entry starts a line of its own rather than break over the edge.
  if (width > kEntryColumns && column() > 0 && column() + width > console.lineWidth()) console.endLine();
  console.printText(text);
  const bool overWholeLine = width > kEntryColumns * (console.lineWidth() / kEntryColumns);
  if (column() + kEntryColumns >= console.lineWidth() || (overWholeLine && column() > 0)) console.endLine();
}

// Printed like a number on the screen (blank, digits, blank, not broken
// over two lines), but in full, since a disk may hold more than 2 GiB free.
void printFreeSpace(Console& console, std::uint64_t bytes) {
  ByteString number = " ";
  number += std::to_string(bytes);
  number += ' ';
  const int column = console.cursorColumn();
  if (column > 1 && static_cast<int>(number.size()) > 81 - column) console.endLine();
  console.printText(number);
  console.printTextAndEndLine("Bytes free");
}

}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return true;
  const NameParts want = splitAtDot(pattern);
  const NameParts have = splitAtDot(name);
  return partMatches(want.base, have.base) && partMatches(want.extension, have.extension);
}

void listMatchingFiles(Console& console, const ByteString& pattern, const DiskSpace& space) {
  const CheckedName checked = checkName(pattern, NameUse::Listing);
  ByteString directoryLine = cp437::utf8NameToBytes(checked.directory);
  makeShowable(directoryLine, console.showing());
  console.printText(directoryLine);
  console.endLine();

  const std::vector<Entry> found = readMatchingEntries(checked.directory, checked.lastPart);
  if (found.empty()) raise(err::FileNotFound);
  for (const Entry& entry : found) printEntry(console, entry);
  console.endLine();

  printFreeSpace(console, space.bytesFree(checked.directory));
}

}  // namespace quarnel
