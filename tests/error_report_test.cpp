// The error report: its exact bytes for every kind of code, and how it lands
// on the text screen or in redirected output.
#include <gtest/gtest.h>

#include <string>

#include "core/call_sites.h"
#include "flow/ending.h"
#include "core/error_report.h"
#include "core/message_catalogue.h"
#include "screen/console.h"
#include "support/scripted_devices.h"

namespace quarnel {
namespace {

using testing::rowText;
using testing::ScriptedDisplay;
using testing::ScriptedKeys;
using testing::StringSink;

// Reports are checked in two stages: the functions that build the text are compared byte for byte,
// then whole error endings run through a real console onto an in-memory screen or into a string
// sink. The table cases hand a code and a location to errorReport, and ReportRun hands the same
// kind of pair to endAfterError. Tests on the screen set up cells and cursor before that call,
// because the place of the report depends on them.
struct ReportCase {
  const char* name;
  ErrorCode code;
  CallSite site;
  std::string expected;
};

class ReportLayout : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportLayout, IsExactlyTheseBytes) {
  EXPECT_EQ(errorReport(GetParam().code, GetParam().site), GetParam().expected);
}

// The location is printed as two groups of four upper-case hex digits, so {0x00AB, 0x0CDE} becomes
// 00AB:0CDE. Codes without a text of their own, such as 1, 100 and 0x9055, still get a full report
// with a location. The startup codes 0x9800 and 0x9802 stop after the message, although 1234:5678
// is handed in to show that it is ignored.
INSTANTIATE_TEST_SUITE_P(
    Codes, ReportLayout,
    ::testing::Values(
        ReportCase{"FileNotFound", 53, {0x0000, 0x010A},
                   "\r\nFile not found in module QUARNEL  at address 0000:010A\r\n"},
        ReportCase{"DiskFullHighDigits", 61, {0xBEEF, 0xF00D},
                   "\r\nDisk full in module QUARNEL  at address BEEF:F00D\r\n"},
        ReportCase{"PathFileAccess", 75, {0x0001, 0x0002},
                   "\r\nPath/File access error in module QUARNEL  at address 0001:0002\r\n"},
        ReportCase{"InputPastEnd", 62, {0, 0x0107},
                   "\r\nInput past end of file in module QUARNEL  at address 0000:0107\r\n"},
        ReportCase{"IllegalFunctionCall", 5, {0, 0},
                   "\r\nIllegal function call in module QUARNEL  at address 0000:0000\r\n"},
        ReportCase{"NumberOneUnprintable", 1, {0x00AB, 0x0CDE},
                   "\r\nUnprintable error in module QUARNEL  at address 00AB:0CDE\r\n"},
        ReportCase{"NumberHundredUnprintable", 100, {0, 1},
                   "\r\nUnprintable error in module QUARNEL  at address 0000:0001\r\n"},
        ReportCase{"Number255", 255, {0, 1}, "\r\nUnprintable error in module QUARNEL  at address 0000:0001\r\n"},
        ReportCase{"InternalFailure", 0x9007, {0, 0x0201},
                   "\r\nOut of stack space in module QUARNEL  at address 0000:0201\r\n"},
        ReportCase{"UnknownInternalFailure", 0x9055, {0, 3},
                   "\r\nUnprintable error in module QUARNEL  at address 0000:0003\r\n"},
        ReportCase{"StartupFailureHasNoLocation", 0x9800, {0x1234, 0x5678}, "\r\nRequires DOS 2.10 or later\r\n"},
        ReportCase{"StartupOutOfMemory", 0x9802, {0x1234, 0x5678}, "\r\nOut of memory\r\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct MessageCase {
  ErrorCode code;
  const char* text;
};

// Every text a run can show, spelt as the user sees it.
TEST(MessageCatalogue, HoldsTheTextOfEveryRaisedError) {
  // The whole code selects the text: 13 is "Type mismatch" while 0x800D, which has the same low
  // byte, is "*Break*". For 255 the listed text is the same as the fallback for unknown numbers.
  const MessageCase cases[] = {
      {5, "Illegal function call"},    {7, "Out of memory"},         {24, "Device timeout"},
      {25, "Device fault"},            {27, "Out of paper"},         {52, "Bad file name or number"},
      {53, "File not found"},          {54, "Bad file mode"},        {55, "File already open"},
      {57, "Device I/O error"},        {61, "Disk full"},            {62, "Input past end of file"},
      {64, "Bad file name"},           {67, "Too many files"},       {68, "Device unavailable"},
      {70, "Permission denied"},       {71, "Disk not ready"},       {72, "Disk-media error"},
      {75, "Path/File access error"},  {76, "Path not found"},       {2, "Syntax error"},
      {6, "Overflow"},                 {9, "Subscript out of range"}, {10, "Duplicate definition"},
      {11, "Division by zero"},        {13, "Type mismatch"},        {14, "Out of string space"},
      {16, "String formula too complex"}, {40, "Variable required"}, {51, "Internal error"},
      {58, "File already exists"},     {59, "Bad record length"},    {63, "Bad record number"},
      {69, "Communication-buffer overflow"}, {73, "Advanced feature unavailable"},
      {74, "Rename across disks"},     {255, "Unprintable error"},   {0x9000, "String space corrupt"},
      {0x800D, "*Break*"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorMessage(c.code), c.text) << "code " << c.code;
}

TEST(MessageCatalogue, FallsBackToUnprintableForEveryNumberWithoutText) {
  // Several of these sit right beside codes that have a text: 1 and 3 around 2, 254 below 255,
  // 0x8FFF below 0x9000, and 0x9801 between the startup codes 0x9800 and 0x9802. A lookup that
  // took the nearest entry would fail here.
  for (ErrorCode code : {ErrorCode{1}, ErrorCode{3}, ErrorCode{100}, ErrorCode{254}, ErrorCode{0x9801},
                         ErrorCode{0x8FFF}, ErrorCode{0xFFFF}}) {
    EXPECT_EQ(errorMessage(code), "Unprintable error") << "code " << code;
  }
}

TEST(MessageCatalogue, HoldsTheNotices) {
  EXPECT_EQ(catalogueText(notice::HitAnyKey), "Hit any key to return to system");
  EXPECT_EQ(catalogueText(notice::Break), "*Break*");
  EXPECT_EQ(catalogueText(notice::BytesFree), "Bytes free");
  // Seven letters and a padding blank. With the blank that starts " at address", this gives the
  // two blanks seen in every report with a location.
  EXPECT_EQ(kModuleName.size(), 8u);
}

TEST(FatalStartupReport, SpansTwoLinesAfterTheLeadIn) {
  EXPECT_EQ(fatalStartupReport(0), "\r\nrun-time error R6000\r\n- stack overflow\r\n");
  EXPECT_EQ(fatalStartupReport(2), "\r\nrun-time error R6002\r\n- floating point not loaded\r\n");
  EXPECT_EQ(fatalStartupReport(3), "\r\nrun-time error R6003\r\n- integer divide by 0\r\n");
}

TEST(Location, IsAlwaysNineCharacters) {
  // The smallest and largest values and two with leading zeros, since an unpadded number would
  // shorten the text.
  for (const CallSite& s : {CallSite{0, 0}, CallSite{0xFFFF, 0xFFFF}, CallSite{0x000A, 0x00B0}, site::OpenBoardFile}) {
    const ByteString text = formatLocation(s);
    ASSERT_EQ(text.size(), 9u) << text;
    EXPECT_EQ(text[4], ':');
    // This set lets a colon stand anywhere; together with the check of position 4 it mainly rules
    // out blanks and lower-case digits.
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF:"), ByteString::npos) << text;
  }
  EXPECT_EQ(formatLocation({0x00AB, 0xCDEF}), "00AB:CDEF");
}

// A run whose report goes through the real console into a scripted screen.
class NoPause : public Pause {
 public:
  // These tests look at the report alone, so the ending need not be held up.
  void pauseBriefly() override {}
};

struct ReportRun {
  TextScreen screen;
  ScriptedDisplay display;
  ScriptedKeys keys;
  // Built from the three members above it, which must therefore stay declared first.
  Console console{screen, display, keys};
  OutputFiles files;
  NoPause pause;

  int endWith(ErrorCode code, CallSite site) {
    // Input is marked as not the terminal, so no return prompt follows. The report is then the
    // only text the ending adds to the screen, and no key has to be scripted.
    EndingContext context{console, files, ConsoleFlags{false, true}, pause};
    return endAfterError(context, RunError(code, site));
  }
};

TEST(ReportOnScreen, StartsOnTheNextRowAndKeepsTheCellColours) {
  ReportRun run;
  // A coloured image under the cursor: every cell a different attribute.
  for (int cell = 0; cell < kScreenCells; ++cell) run.screen.setCell(cell, '.', static_cast<std::uint8_t>(cell % 251 + 1));
  // A copy to compare with, since the ending writes into run.screen itself.
  const TextScreen before = run.screen;
  run.console.moveCursor(5, 20);  // mid-line: the report still starts a row of its own

  run.endWith(53, {0, 0x010A});

  const std::string report = "File not found in module QUARNEL  at address 0000:010A";
  EXPECT_EQ(rowText(run.screen, 6, 1, static_cast<int>(report.size())), report);
  // Covers every cell, those under the report included: printing replaces the characters and
  // leaves the attributes alone.
  for (int cell = 0; cell < kScreenCells; ++cell) {
    ASSERT_EQ(run.screen.attribute(cell), before.attribute(cell)) << "cell " << cell;
  }
  EXPECT_EQ(rowText(run.screen, 5), rowText(before, 5));  // the row of the cursor is untouched
  // The report fills columns 1 to 54; from column 55 on the dots of the image are still there, so
  // the rest of the row is not cleared.
  EXPECT_EQ(rowText(run.screen, 6, static_cast<int>(report.size()) + 1), rowText(before, 6, static_cast<int>(report.size()) + 1));
  // The line break that ends the report moves the cursor to this row but writes nothing on it.
  EXPECT_EQ(rowText(run.screen, 7), rowText(before, 7));
}

TEST(ReportOnScreen, LeavesAnEmptyLineAboveWhenTheCursorStartsOne) {
  ReportRun run;
  run.console.printTextAndEndLine("Enter file name:nothing");  // cursor at row 2, column 1
  run.endWith(53, {0, 1});
  EXPECT_EQ(rowText(run.screen, 1, 1, 23), "Enter file name:nothing");
  // The report's leading line break is printed even at the start of a row, so it passes over row 2
  // and the text lands on row 3.
  EXPECT_EQ(rowText(run.screen, 2), std::string(80, ' '));
  EXPECT_EQ(rowText(run.screen, 3, 1, 14), "File not found");
}

TEST(ReportOnScreen, ScrollsTheTextAreaAtTheBottom) {
  ReportRun run;
  // Each row carries its own number, so the checks can read off how far the text has scrolled.
  for (int row = 1; row <= 24; ++row) {
    run.console.moveCursor(row, 1);
    run.console.printText("row " + std::to_string(row));
  }
  run.endWith(61, {0, 0x050C});  // the cursor stands on row 24

  // Two line breaks scroll twice. The leading one lifts row 24 to 23 and the report is written on
  // row 24; the closing one lifts them to 22 and 23. Rows 1 and 2 are gone, and the cursor is back
  // on row 24.
  EXPECT_EQ(rowText(run.screen, 1, 1, 5), "row 3");
  EXPECT_EQ(rowText(run.screen, 22, 1, 6), "row 24");
  EXPECT_EQ(rowText(run.screen, 23, 1, 9), "Disk full");
  EXPECT_EQ(run.console.cursorRow(), 24);
  EXPECT_EQ(run.console.cursorColumn(), 1);
}

TEST(ReportRedirected, GoesToStandardOutputAsTheReportBytes) {
  TextScreen screen;
  ScriptedDisplay display;
  ScriptedKeys keys;
  StringSink out;
  Console console{screen, display, keys, &out};
  OutputFiles files;
  NoPause pause;
  // The flags match the sink: output is not the terminal, so no prompt may follow the report in
  // out.text.
  EndingContext context{console, files, ConsoleFlags{true, false}, pause};

  const TextScreen before = screen;
  EXPECT_EQ(endAfterError(context, RunError(54, {0, 0x010A})), exit_status::Error);
  EXPECT_EQ(out.text, "\r\nBad file mode in module QUARNEL  at address 0000:010A\r\n");
  // The text must have been flushed by the time the ending returns, not left waiting in a buffer.
  EXPECT_GT(out.flushes, 0);
  // Redirected text goes to the sink alone and leaves the screen in memory as it was.
  EXPECT_EQ(screen, before);
}

}  // namespace
}  // namespace quarnel
