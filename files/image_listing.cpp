// The image listing: reads the directory, matches the names, and prints the
// entries four to a line, 18 columns each.
#include "files/image_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/run_error.h"
#include "screen/cp437.h"
#include "files/file_name.h"

namespace quarnel {
namespace {

constexpr int kEntryColumns = 18;
constexpr int kNameColumns = 8;
constexpr int kExtensionColumns = 4;  // the "." and three characters
constexpr std::string_view kDirectoryMark = "<DIR> ";
constexpr std::string_view kFileMark = "      ";

// A matching entry; its name lies in the listing's one buffer of names, so
// that a directory of many thousands of images costs no string per entry.
struct Entry {
  std::uint64_t sortPrefix = 0;  // the first eight bytes of the name folded to one case
  std::uint32_t offset = 0;      // where the name, in program bytes, starts in the buffer
  std::uint16_t length = 0;      // a name has at most 255 bytes
  bool isDirectory = false;
};
// Small, since the sort moves them about.
static_assert(sizeof(Entry) == 16);

// The buffer of names may hold up to 4 GiB.
constexpr std::size_t kMostNameBytes = UINT32_MAX;

struct MatchingEntries {
  ByteString names;
  std::vector<Entry> entries;
  std::string_view nameOf(const Entry& entry) const {
    return std::string_view(names).substr(entry.offset, entry.length);
  }
};

// A name splits at its first "." into the name proper and the extension.
struct NameParts {
  std::string_view base;
  std::string_view extension;  // without the "."
  bool hasDot = false;
};

NameParts splitAtDot(std::string_view name) {
  // A plain loop: names are short, and a library search costs more to start.
  std::size_t dot = 0;
  while (dot < name.size() && name[dot] != '.') ++dot;
  if (dot == name.size()) return {name, {}, false};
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

// In a name the printing codes that act are shown as "?", so that a name
// cannot break the layout.
void makeShowable(ByteString& bytes) {
  for (char& byte : bytes)
    if (actsWhenPrinted(static_cast<std::uint8_t>(byte))) byte = '?';
}

ByteString showable(std::string_view bytes) {
  ByteString out(bytes);
  makeShowable(out);
  return out;
}

// The first eight bytes of a name folded to one case, the first byte
// highest, so that numbers compare as the folded bytes do; a shorter name is
// padded with zero bytes.
std::uint64_t foldedPrefix(std::string_view name) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < name.size() ? foldByte(name[i]) : 0U);
  return prefix;
}

// By name regardless of case, then, for names that differ only in case, by
// their bytes.
bool sortsBefore(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = foldByte(a[i]);
    const unsigned char y = foldByte(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// By the folded prefix first, with a radix sort (a byte at a time from the
// last, stable, skipping bytes where all entries agree), which a directory
// of many thousands of names sorts in a few passes without a comparison;
// then each run of equal prefixes by the whole name.
void sortByName(MatchingEntries& found) {
  std::vector<Entry>& entries = found.entries;
  std::vector<Entry> sorted(entries.size());
  for (int shift = 0; shift < 64; shift += 8) {
    std::array<std::size_t, 257> start{};
    for (const Entry& entry : entries) ++start[(entry.sortPrefix >> shift & 0xFF) + 1];
    if (std::find(start.begin(), start.end(), entries.size()) != start.end()) continue;
    for (std::size_t digit = 1; digit < start.size(); ++digit) start[digit] += start[digit - 1];
    for (const Entry& entry : entries) sorted[start[entry.sortPrefix >> shift & 0xFF]++] = entry;
    entries.swap(sorted);
  }
  auto byWholeName = [&found](const Entry& a, const Entry& b) { return sortsBefore(found.nameOf(a), found.nameOf(b)); };
  for (auto first = entries.begin(); first != entries.end();) {
    auto last = first + 1;
    while (last != entries.end() && last->sortPrefix == first->sortPrefix) ++last;
    if (last - first > 1) std::sort(first, last, byWholeName);
    first = last;
  }
}

// Ordinary files and directories, followed through symbolic links; FIFOs,
// devices, sockets and dangling links are no images and are not listed.
MatchingEntries readMatchingEntries(const std::string& directory, const ByteString& pattern) {
  // Closed on every way out, a failure to allocate included.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
  if (dir == nullptr) raise(err::FileNotFound);
  MatchingEntries found;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name.front() == '.') continue;  // hidden, and "." and ".."
    const std::size_t offset = found.names.size();
    cp437::appendUtf8NameAsBytes(found.names, name);
    const std::string_view shown = std::string_view(found.names).substr(offset);
    // The directory itself tells the type of most entries; only links and
    // file systems that do not say need a look at the entry.
    bool isDirectory = entry->d_type == DT_DIR;
    bool listed = matchesPattern(pattern, shown);
    if (listed && entry->d_type != DT_REG && entry->d_type != DT_DIR) {
      struct stat info {};
      const bool looked = ::fstatat(::dirfd(dir.get()), entry->d_name, &info, 0) == 0;
      listed = looked && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
      isDirectory = looked && S_ISDIR(info.st_mode);
    }
    if (!listed) {
      found.names.resize(offset);
      continue;
    }
    if (found.names.size() > kMostNameBytes) raise(err::OutOfMemory);
    found.entries.push_back({foldedPrefix(shown), static_cast<std::uint32_t>(offset),
                             static_cast<std::uint16_t>(shown.size()), isDirectory});
  }
  // The system yields the entries in no useful order; show them by name.
  sortByName(found);
  return found;
}

// The text of one entry, into `text`: the name in 8 columns and the
// extension in 4 when it fits that form, otherwise the whole name; then the
// mark, the whole padded to a multiple of 18 columns.
void entryText(std::string_view shown, bool isDirectory, ByteString& text) {
  const NameParts parts = splitAtDot(shown);
  if (parts.base.size() <= kNameColumns && parts.extension.size() < kExtensionColumns) {
    text.assign(parts.base);
    text.resize(kNameColumns, ' ');
    if (parts.hasDot) {
      text += '.';
      text += parts.extension;
    }
    text.resize(kNameColumns + kExtensionColumns, ' ');
  } else {
    text.assign(shown);
  }
  const std::size_t markColumns = kDirectoryMark.size();
  const std::size_t width = (text.size() + markColumns + kEntryColumns - 1) / kEntryColumns * kEntryColumns;
  text.resize(width - markColumns, ' ');
  text += isDirectory ? kDirectoryMark : kFileMark;
  makeShowable(text);
}

// `text` is the caller's, kept from entry to entry.
void printEntry(Console& console, const MatchingEntries& found, const Entry& entry, ByteString& text) {
  entryText(found.nameOf(entry), entry.isDirectory, text);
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

  const MatchingEntries found = readMatchingEntries(checked.directory, checked.lastPart);
  if (found.entries.empty()) raise(err::FileNotFound);
  ByteString text;
  for (const Entry& entry : found.entries) printEntry(console, found, entry, text);
  console.endLine();

  printFreeSpace(console, space.bytesFree(checked.directory));
}

}  // namespace quarnel
