// The message catalogue as one table, in the order a reader looks it up:
// the numbered errors, then the notices, internal, start-up and fatal texts.
#include "core/message_catalogue.h"

#include <algorithm>
#include <array>

namespace quarnel {
namespace {

// Maps a group and number to a fixed text by a linear search through one constant table. An error
// code is first split into those two bytes, with group 0 moved to the group that holds the
// numbered texts, and a code that finds nothing gets the text of number 255. The plain lookup
// answers a missing key with an empty view, and the code lookup tells a miss by that emptiness, so
// an entry with an empty text would count as absent. The views point at string literals and stay
// valid for the whole run.
struct CatalogueEntry {
  std::uint8_t group;
  std::uint8_t number;
  std::string_view text;
};

// The array takes its size from the list, so an entry can be added without changing a count. The
// search stops at the first match, so a second entry with the same group and number would never be
// found.
constexpr std::array kCatalogue = std::to_array<CatalogueEntry>({
    {group::NumberedTexts, 2, "Syntax error"},
    {group::NumberedTexts, 5, "Illegal function call"},
    {group::NumberedTexts, 6, "Overflow"},
    {group::NumberedTexts, 7, "Out of memory"},
    {group::NumberedTexts, 9, "Subscript out of range"},
    {group::NumberedTexts, 10, "Duplicate definition"},
    {group::NumberedTexts, 11, "Division by zero"},
    {group::NumberedTexts, 13, "Type mismatch"},
    {group::NumberedTexts, 14, "Out of string space"},
    {group::NumberedTexts, 16, "String formula too complex"},
    {group::NumberedTexts, 24, "Device timeout"},
    {group::NumberedTexts, 25, "Device fault"},
    {group::NumberedTexts, 27, "Out of paper"},
    {group::NumberedTexts, 40, "Variable required"},
    {group::NumberedTexts, 51, "Internal error"},
    {group::NumberedTexts, 52, "Bad file name or number"},
    {group::NumberedTexts, 53, "File not found"},
    {group::NumberedTexts, 54, "Bad file mode"},
    {group::NumberedTexts, 55, "File already open"},
    {group::NumberedTexts, 57, "Device I/O error"},
    {group::NumberedTexts, 58, "File already exists"},
    {group::NumberedTexts, 59, "Bad record length"},
    {group::NumberedTexts, 61, "Disk full"},
    {group::NumberedTexts, 62, "Input past end of file"},
    {group::NumberedTexts, 63, "Bad record number"},
    {group::NumberedTexts, 64, "Bad file name"},
    {group::NumberedTexts, 67, "Too many files"},
    {group::NumberedTexts, 68, "Device unavailable"},
    {group::NumberedTexts, 69, "Communication-buffer overflow"},
    {group::NumberedTexts, 70, "Permission denied"},
    {group::NumberedTexts, 71, "Disk not ready"},
    {group::NumberedTexts, 72, "Disk-media error"},
    {group::NumberedTexts, 73, "Advanced feature unavailable"},
    {group::NumberedTexts, 74, "Rename across disks"},
    {group::NumberedTexts, 75, "Path/File access error"},
    {group::NumberedTexts, 76, "Path not found"},
    {group::NumberedTexts, 255, "Unprintable error"},

    {notice::In.group, notice::In.number, " in "},
    {notice::Module.group, notice::Module.number, "module "},
    {notice::AtAddress.group, notice::AtAddress.number, " at address "},
    {notice::HitAnyKey.group, notice::HitAnyKey.number, "Hit any key to return to system"},
    {notice::BytesFree.group, notice::BytesFree.number, "Bytes free"},
    {notice::Break.group, notice::Break.number, "*Break*"},

    {group::Internal, 0x00, "String space corrupt"},
    {group::Internal, 0x07, "Out of stack space"},

    {group::StartupFailure, 0x00, "Requires DOS 2.10 or later"},
    {group::StartupFailure, 0x02, "Out of memory"},

    // The fatal reports span two lines each.
    {group::FatalStartup, 0x00, "R6000\r\n- stack overflow\r\n"},
    {group::FatalStartup, 0x02, "R6002\r\n- floating point not loaded\r\n"},
    {group::FatalStartup, 0x03, "R6003\r\n- integer divide by 0\r\n"},
    {notice::RunTimeErrorLeadIn.group, notice::RunTimeErrorLeadIn.number, "run-time error "},
});

// The entry for this key must stay in the table: without it, unknown codes would get an empty
// text.
constexpr CatalogueKey kUnprintable{group::NumberedTexts, 255};

}  // namespace

std::string_view catalogueText(CatalogueKey key) {
  const auto* entry = std::find_if(kCatalogue.begin(), kCatalogue.end(), [key](const CatalogueEntry& e) {
    return e.group == key.group && e.number == key.number;
  });
  return entry == kCatalogue.end() ? std::string_view{} : entry->text;
}

std::string_view errorMessage(ErrorCode code) {
  auto groupByte = static_cast<std::uint8_t>(code >> 8);
  // No entry is stored under group 0, so without this step every numbered error would miss. Code
  // 53 (0x0035) becomes group 0x10, number 0x35, and finds "File not found"; 0x800D keeps group
  // 0x80 and finds "*Break*".
  if (groupByte == group::Numbered) groupByte = group::NumberedTexts;
  const std::string_view text = catalogueText({groupByte, static_cast<std::uint8_t>(code & 0xFF)});
  // Code 0 takes the fallback too, since the numbered texts have no entry 0.
  return text.empty() ? catalogueText(kUnprintable) : text;
}

}  // namespace quarnel
