// The SAUCE record: found by structure from the end, with or without the
// end-of-file byte, comments read when their block is there, fields trimmed,
// and the trailer written back in the same shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "art/formats/sauce.h"

namespace quarnel {
namespace {

// Checks the bytes sauceTrailer writes and what splitSauce makes of files that end in such a
// record or only seem to. The tests build a file as a string from sampleSauce's trailer, whole or
// altered, and hand splitSauce a view of it; back come the content before the trailer and, where a
// record was found, its fields. bytesOf copies nothing, so the string must outlive the view, which
// is why the files are kept in variables or in the case table.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
std::string textOf(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

Sauce sampleSauce() {
  Sauce sauce;
  sauce.title = "Harbour";
  sauce.author = "ink";
  sauce.group = "tide";
  sauce.date = "20240131";
  sauce.fileSize = 1234;
  sauce.dataType = 1;
  sauce.fileType = 1;
  sauce.tInfo = {132, 40, 0, 0};
  sauce.flags = 0x03;
  sauce.fontName = "IBM VGA";
  return sauce;
}

TEST(Sauce, TrailerHasEndOfFileRecordAndPadding) {
  const std::string trailer = sauceTrailer(sampleSauce());
  // Without comments the trailer is one end-of-file byte and a 128-byte record, so a field at
  // record offset n stands at n + 1 here. A wrong size ends the test before the fixed positions
  // below can run past the string.
  ASSERT_EQ(trailer.size(), 1u + 128u);
  EXPECT_EQ(trailer[0], '\x1A');
  EXPECT_EQ(trailer.substr(1, 7), "SAUCE00");
  EXPECT_EQ(trailer.substr(8, 35), "Harbour" + std::string(28, ' '));
  EXPECT_EQ(trailer.substr(83, 8), "20240131");
  EXPECT_EQ(static_cast<std::uint8_t>(trailer[91]), 1234 & 0xFF);
  // Numbers stand low byte first: 1234 is 4 * 256 + 210, so 210 comes at 91 and 4 at 92.
  EXPECT_EQ(static_cast<std::uint8_t>(trailer[92]), 1234 >> 8);
  EXPECT_EQ(static_cast<std::uint8_t>(trailer[97]), 132);  // TInfo1
  EXPECT_EQ(trailer[105], 0);                               // no comments
  EXPECT_EQ(trailer[106], 0x03);
  EXPECT_EQ(trailer.substr(107, 22), std::string("IBM VGA") + std::string(15, '\0'));
}

TEST(Sauce, RoundTripWithComments) {
  Sauce sauce = sampleSauce();
  // The second comment is longer than a 64-byte comment line and comes back cut to 64. The empty
  // third one still takes a line of its own, so it is counted and returned.
  sauce.comments = {"first line", std::string(70, 'x'), ""};
  const std::string file = "art" + sauceTrailer(sauce);
  EXPECT_EQ(file.size(), 3u + 1u + 5u + 3u * 64u + 128u);
  const SauceSplit split = splitSauce(bytesOf(file));
  EXPECT_EQ(textOf(split.content), "art");
  ASSERT_TRUE(split.sauce);
  EXPECT_EQ(split.sauce->title, "Harbour");
  EXPECT_EQ(split.sauce->author, "ink");
  EXPECT_EQ(split.sauce->group, "tide");
  EXPECT_EQ(split.sauce->date, "20240131");
  EXPECT_EQ(split.sauce->fileSize, 1234u);
  EXPECT_EQ(split.sauce->tInfo[0], 132);
  EXPECT_EQ(split.sauce->tInfo[1], 40);
  EXPECT_TRUE(split.sauce->iceColours());
  EXPECT_EQ(split.sauce->fontName, "IBM VGA");
  EXPECT_EQ(split.sauce->comments, (std::vector<std::string>{"first line", std::string(64, 'x'), ""}));
}

struct SplitCase {
  const char* name;
  std::string file;
  std::string content;
  bool hasSauce;
  std::size_t comments;
};

// Sets the count byte without writing a comment block, so a case can claim comments it does not
// have. The fixed index holds because sampleSauce has no comments; a block would push the record
// further back.
std::string record(int comments) {
  Sauce sauce = sampleSauce();
  std::string trailer = sauceTrailer(sauce);
  trailer[1 + 104] = static_cast<char>(comments);
  return trailer.substr(1);  // without the end-of-file byte
}

// A count without its block costs only the comments: one comment needs 5 + 64 = 69 bytes before
// the record, "abcdefgh" has 8, so the record still counts and all 8 stay content.
TEST(Sauce, SplitFindsTheRecordByStructure) {
  const std::string comment = "COMNT" + std::string(64, 'c');
  const std::vector<SplitCase> cases = {
      {"record without 0x1A", "abc" + record(0), "abc", true, 0},
      {"record after 0x1A", "abc\x1A" + record(0), "abc", true, 0},
      {"only one 0x1A is the end-of-file byte", "abc\x1A\x1A" + record(0), "abc\x1A", true, 0},
      {"comment block", "abc\x1A" + comment + record(1), "abc", true, 1},
      {"comment block without 0x1A", "abc" + comment + record(1), "abc", true, 1},
      {"count without its block", "abcdefgh" + record(1), "abcdefgh", true, 0},
      {"count larger than the file", "ab" + record(9), "ab", true, 0},
      {"no record", "plain text", "plain text", false, 0},
      {"record id inside, not at the end", record(0) + "tail", record(0) + "tail", false, 0},
      {"record alone", record(0), "", true, 0},
      {"short file", "SAUCE00", "SAUCE00", false, 0},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SauceSplit split = splitSauce(bytesOf(c.file));
    EXPECT_EQ(textOf(split.content), c.content);
    EXPECT_EQ(split.sauce.has_value(), c.hasSauce);
    if (split.sauce) {
      EXPECT_EQ(split.sauce->comments.size(), c.comments);
    }
  }
}

TEST(Sauce, FieldsLoseTheirPaddingOfBlanksAndZeros) {
  std::string file = "x" + record(0);
  // The new title is 7 + 10 + 18 = 35 bytes, the width of the field; another length would shift
  // the fields after it.
  file.replace(1 + 7, 35, std::string("Title  ") + std::string(10, '\0') + std::string(18, ' '));
  const SauceSplit split = splitSauce(bytesOf(file));
  ASSERT_TRUE(split.sauce);
  EXPECT_EQ(split.sauce->title, "Title");
}

}  // namespace
}  // namespace quarnel
