// The image listing: reads the directory, matches the names, and prints the
// entries four to a line, 18 columns each.
#include "screen/image_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <array>
#include <string>
#include <vector>

#include "runtime/run_error.h"
#include "screen/cp437.h"
#include "screen/file_name.h"

namespace quarnel {
namespace {

constexpr int kEntryColumns = 18;
constexpr int kNameColumns = 8;
constexpr int kExtensionColumns = 4;  // the "." and three characters
constexpr std::string_view kDirectoryMark = "<DIR> ";
constexpr std::string_view kFileMark = "      ";

// The printing codes that would move the cursor, clear or beep instead of
// showing a glyph; in a name they are shown as "?" so the layout holds.
constexpr std::string_view kActingCodes = "\x07\x09\x0A\x0B\x0C\x0D\x1C\x1D\x1E\x1F";

struct Entry {
  ByteString shown;    // the name as on disk, in program bytes
  ByteString sortKey;  // the name folded to one case, made once for the sort
  bool isDirectory = false;
};

// A name splits at its first "." into the name proper and the extension.
struct NameParts {
  std::string_view base;
  std::string_view extension;  // without the "."
  bool hasDot = false;
};

NameParts splitAtDot(std::string_view name) {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}, false};
  return {name.substr(0, dot), name.substr(dot + 1), true};
}

// A byte of a part, folded to lower case, or kPadding past its end.
constexpr int kPadding = -1;
int foldedAt(std::string_view part, std::size_t i) {
  if (i >= part.size()) return kPadding;
  const auto byte = static_cast<unsigned char>(part[i]);
  return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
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

constexpr std::array<bool, 256> kActsWhenPrinted = [] {
  std::array<bool, 256> acts{};
  for (char code : kActingCodes) acts[static_cast<unsigned char>(code)] = true;
  return acts;
}();

ByteString showable(std::string_view bytes) {
  ByteString out(bytes);
  for (char& byte : out)
    if (kActsWhenPrinted[static_cast<unsigned char>(byte)]) byte = '?';
  return out;
}

// The first eight bytes of a key, the first byte highest, so that numbers
// compare as the bytes do; a shorter key is padded with zero bytes.
std::uint64_t keyPrefix(std::string_view key) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i)
    prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
  return prefix;
}

// Ordinary files and directories, followed through symbolic links; FIFOs,
// devices, sockets and dangling links are no images and are not listed.
std::vector<Entry> readMatchingEntries(const std::string& directory, const ByteString& pattern) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) raise(err::FileNotFound);
  std::vector<Entry> entries;
  while (const dirent* found = ::readdir(dir)) {
    const std::string name = found->d_name;
    if (name.front() == '.') continue;  // hidden, and "." and ".."
    ByteString shown = cp437::utf8NameToBytes(name);
    if (!matchesPattern(pattern, shown)) continue;
    // The directory itself tells the type of most entries; only links and
    // file systems that do not say need a look at the entry.
    bool isDirectory = found->d_type == DT_DIR;
    if (found->d_type != DT_REG && found->d_type != DT_DIR) {
      struct stat info {};
      if (::fstatat(::dirfd(dir), name.c_str(), &info, 0) != 0) continue;
      if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
      isDirectory = S_ISDIR(info.st_mode);
    }
    ByteString sortKey = foldNameCase(shown);
    entries.push_back({std::move(shown), std::move(sortKey), isDirectory});
  }
  ::closedir(dir);
  // The system yields the entries in no useful order; show them by name.
  // The first eight bytes of each key as one number decide most comparisons
  // without touching the names themselves.
  struct SortItem {
    std::uint64_t prefix;
    std::size_t index;
  };
  std::vector<SortItem> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = {keyPrefix(entries[i].sortKey), i};
  std::sort(order.begin(), order.end(), [&entries](const SortItem& a, const SortItem& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const Entry& x = entries[a.index];
    const Entry& y = entries[b.index];
    const int byKey = x.sortKey.compare(y.sortKey);
    return byKey != 0 ? byKey < 0 : x.shown < y.shown;
  });
  std::vector<Entry> sorted;
  sorted.reserve(entries.size());
  for (const SortItem& item : order) sorted.push_back(std::move(entries[item.index]));
  return sorted;
}

// The text of one entry: the name in 8 columns and the extension in 4 when
// it fits that form, otherwise the whole name; then the mark, the whole
// padded to a multiple of 18 columns.
ByteString entryText(const Entry& entry) {
  const NameParts parts = splitAtDot(entry.shown);
  ByteString name;
  if (parts.base.size() <= kNameColumns && parts.extension.size() < kExtensionColumns) {
    name = parts.base;
    name.resize(kNameColumns, ' ');
    if (parts.hasDot) {
      name += '.';
      name += parts.extension;
    }
    name.resize(kNameColumns + kExtensionColumns, ' ');
  } else {
    name = entry.shown;
  }
  const std::size_t markColumns = kDirectoryMark.size();
  const std::size_t width = (name.size() + markColumns + kEntryColumns - 1) / kEntryColumns * kEntryColumns;
  name.resize(width - markColumns, ' ');
  name += entry.isDirectory ? kDirectoryMark : kFileMark;
  return showable(name);
}

void printEntry(Console& console, const Entry& entry) {
  const ByteString text = entryText(entry);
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
  console.printText(showable(cp437::utf8NameToBytes(checked.directory)));
  console.endLine();

  const std::vector<Entry> entries = readMatchingEntries(checked.directory, checked.lastPart);
  if (entries.empty()) raise(err::FileNotFound);
  for (const auto& entry : entries) printEntry(console, entry);
  console.endLine();

  printFreeSpace(console, space.bytesFree(checked.directory));
}

}  // namespace quarnel
