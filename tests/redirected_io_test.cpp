// Standard input and output that are not the terminal: keys from the bytes of
// a pipe, line ends, ended input, and printing as bytes with its columns.
#include "screen/redirected_input.h"
#include "screen/redirected_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/run_error.h"
#include "screen/console.h"
#include "support/scripted_devices.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::ScriptedDisplay;
using testing::ScriptedKeys;
using testing::StringSink;
using testing::TempDir;

// A pipe that already holds `bytes`; its writing end is closed unless asked
// to stay open, so that the reader sees the input end.
class FedPipe {
 public:
  // The bytes are written before anybody reads, so `bytes` must fit in the pipe's buffer; a longer
  // input would block here for good.
  explicit FedPipe(const std::string& bytes, bool keepOpen = false) {
    if (::pipe(fds_) != 0) throw std::runtime_error("pipe");
    if (!bytes.empty() && ::write(fds_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("write");
    // With the writer closed, a reader gets the bytes and then the end; left open, an empty pipe
    // only means that nothing has come yet.
    if (!keepOpen) closeWriter();
  }
  ~FedPipe() {
    ::close(fds_[0]);
    closeWriter();
  }
  // A copy would close the same two descriptors a second time.
  FedPipe(const FedPipe&) = delete;
  FedPipe& operator=(const FedPipe&) = delete;

  int reader() const { return fds_[0]; }
  int writer() const { return fds_[1]; }
  // May be called twice, by a test and then by the destructor. The -1 makes the second call do
  // nothing, so it cannot close a number that has since been given to another file.
  void closeWriter() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

// Members are built in the order declared, so the pipe stands before the input that reads its
// descriptor, and the console comes last because it is built from the screen, the display and the
// keys.
struct PipedRig {
  explicit PipedRig(const std::string& input) : pipe(input), keys(pipe.reader()), console(screen, display, keys) {}
  FedPipe pipe;
  RedirectedInput keys;
  TextScreen screen;
  ScriptedDisplay display;
  Console console;
};

TEST(RedirectedInput, EachByteIsTheKeyOfItsCode) {
  // The length 9 is given because the text holds a zero byte, at which a plain literal would end.
  FedPipe pipe(std::string("a\r\nb\nc\x7f\x00\xff", 9));
  RedirectedInput input(pipe.reader());
  EXPECT_FALSE(input.isKeyboard());
  // The two line feeds differ: the one straight after byte 13 is the plain character 10, while the
  // one after 'b' is the line feed key. This lets a line reader count CR LF as one line end and
  // still end a line at a lone LF.
  const std::vector<Key> expected = {Key::character('a'), Key::character(13), Key::character(10),
                                     Key::character('b'), Key::lineFeed(),    Key::character('c'),
                                     Key::character(127), Key::character(0),  Key::character(255)};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const KeyEvent event = input.next(std::nullopt);
    ASSERT_EQ(event.kind, KeyEvent::Kind::Key) << "byte " << i;
    EXPECT_EQ(event.key, expected[i]) << "byte " << i;
  }
  EXPECT_EQ(input.next(std::nullopt).kind, KeyEvent::Kind::End);
  EXPECT_EQ(input.next(std::nullopt).kind, KeyEvent::Kind::End) << "the end stays";
}

TEST(RedirectedInput, AWaitWithATimeoutEndsWhenNothingComes) {
  // The writing end stays open, so the empty pipe gives Timeout; after closeWriter() the same wait
  // of 5 ms gives End instead.
  FedPipe pipe("", true);
  RedirectedInput input(pipe.reader());
  EXPECT_EQ(input.next(std::chrono::milliseconds(0)).kind, KeyEvent::Kind::Timeout);
  EXPECT_EQ(input.next(std::chrono::milliseconds(5)).kind, KeyEvent::Kind::Timeout);
  pipe.closeWriter();
  EXPECT_EQ(input.next(std::chrono::milliseconds(5)).kind, KeyEvent::Kind::End);
}

// The input gives "one" (CR LF), "two" (LF), "three" (CR) and an empty line between the two CRs.
// The LF after "one" neither ends a line of its own nor shows up in "two". What is left, "four",
// has no line end, so reading it raises an error rather than returning a part of a line.
TEST(RedirectedInput, LinesEndAtCarriageReturnsAndAtLoneLineFeeds) {
  PipedRig rig("one\r\ntwo\nthree\r\rfour");
  EXPECT_EQ(rig.console.readLine("", true), "one");
  EXPECT_EQ(rig.console.readLine("", true), "two");
  EXPECT_EQ(rig.console.readLine("", true), "three");
  EXPECT_EQ(rig.console.readLine("", true), "");
  try {
    rig.console.readLine("", true);
    ADD_FAILURE() << "a line without its end was accepted";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code(), err::InputPastEndOfFile);
  }
}

TEST(RedirectedInput, TheKeyWaitTakesTheCarriageReturnOfALineEnd) {
  PipedRig rig("\r\nname\r\n");
  // Only byte 13 is taken here; the 10 is still unread when readLine starts and must not give an
  // empty line.
  EXPECT_EQ(rig.console.waitKey(), 13);
  EXPECT_EQ(rig.console.readLine("", true), "name") << "the line feed after it is not a second line end";
}

TEST(RedirectedInput, EditingBytesActAsTheirKeys) {
  // Backspace turns "abc" into "ab", 'x' makes it "abx", and escape empties the line. After "key"
  // the tab fills with five blanks up to column 9, where 'z' goes.
  PipedRig rig("abc\x08x\x1bkey\tz\r");
  EXPECT_EQ(rig.console.readLine("", true), "key     z");
}

TEST(RedirectedInput, TheKeyWaitReturnsBytesUnchangedAndEndsQuietly) {
  // Byte 0 is a key like the others, so waitKey cannot use it to report the end; ended input is
  // the exception QuietEnd instead.
  PipedRig rig(std::string("\x03\n\x7f\x00", 4));
  EXPECT_EQ(rig.console.waitKey(), 3) << "Ctrl-C does not break the key wait";
  EXPECT_EQ(rig.console.waitKey(), 10);
  EXPECT_EQ(rig.console.waitKey(), 127);
  EXPECT_EQ(rig.console.waitKey(), 0);
  EXPECT_THROW(rig.console.waitKey(), QuietEnd);
}

TEST(RedirectedInput, CtrlCInALineBreaks) {
  PipedRig rig("ab\x03rest\r");
  try {
    rig.console.readLine("", true);
    ADD_FAILURE() << "no break";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code(), err::Break);
  }
  // 'a' and 'b' were echoed in columns 1 and 2, which leaves the cursor in column 3; nothing of
  // "rest" was taken into the line.
  EXPECT_EQ(rig.console.cursorColumn(), 3);
}

TEST(RedirectedOutput, WritesTheBytesToTheDescriptor) {
  TempDir dir;
  const auto file = dir / "out.txt";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  {
    // The inner block destroys the output while `fd` is still open. Were the descriptor closed
    // first, the bytes not yet flushed would be lost.
    RedirectedOutput out(fd);
    out.write("first ");
    out.flush();
    // Read while the output still exists, so this shows the work of flush() and not of the
    // destructor.
    EXPECT_EQ(TempDir::read(file), "first ");
    out.write(std::string(20000, 'x'));
    out.write(std::string("\x00\xff", 2));
  }  // the rest goes out when the output is closed
  ::close(fd);
  EXPECT_EQ(TempDir::read(file), "first " + std::string(20000, 'x') + std::string("\x00\xff", 2));
}

// The keys that the whole of `input` gives, up to its end.
std::vector<Key> keysOf(const std::string& input, StreamEncoding encoding) {
  FedPipe pipe(input);
  RedirectedInput keys(pipe.reader(), {}, -1, encoding);
  std::vector<Key> result;
  // The wait has no time limit, which is fine only because FedPipe has closed the writer: the loop
  // ends at the End event instead of hanging.
  for (KeyEvent event = keys.next(std::nullopt); event.kind == KeyEvent::Kind::Key; event = keys.next(std::nullopt))
    result.push_back(event.key);
  return result;
}

// The element type lets letters and codes from 128 up stand in one list, and a constant above 255
// does not compile.
std::vector<Key> characters(std::initializer_list<std::uint8_t> codes) {
  std::vector<Key> result;
  for (std::uint8_t code : codes) result.push_back(Key::character(code));
  return result;
}

TEST(RedirectedInput, InAUtf8LocaleCharactersAreTheirCodePageCodes) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<Key> keys;
  };
  // A valid character outside the page vanishes, but bytes that form no valid character come
  // through one by one: C0 AF gives two keys, not a slash. Some literals are split, as in "\xAC"
  // "b", since a hexadecimal escape would otherwise take the following letter as another digit.
  const Case cases[] = {
      {"a character of two bytes", "H\xC3\xB6h", characters({'H', 0x94, 'h'})},
      {"of three bytes", "\xE2\x96\x91\xE2\x95\x94", characters({0xB0, 0xC9})},
      {"one the page lacks is dropped", "a\xE2\x82\xAC" "b\xF0\x9F\x98\x80", characters({'a', 'b'})},
      {"a symbol of a code below 32 is not typeable", "\xE2\x98\xBA" "c", characters({'c'})},
      {"a byte that is no UTF-8 is its own key", "\xFF\x82x", characters({0xFF, 0x82, 'x'})},
      {"a character cut short", "\xC3" "A\xE2\x96", characters({0xC3, 'A', 0xE2, 0x96})},
      {"an overlong form", "\xC0\xAF", characters({0xC0, 0xAF})},
      {"control bytes as before", "\x1b\r\n", characters({27, 13, 10})},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.input, StreamEncoding::Utf8), c.keys) << c.name;
  // In any other locale every byte is itself.
  EXPECT_EQ(keysOf("H\xC3\xB6\xE2\x82\xAC", StreamEncoding::Bytes), characters({'H', 0xC3, 0xB6, 0xE2, 0x82, 0xAC}));
}

TEST(RedirectedInput, ACharacterSplitBetweenTwoWritesIsOneKey) {
  FedPipe pipe("\xC3", true);
  RedirectedInput keys(pipe.reader(), {}, -1, StreamEncoding::Utf8);
  // The first half alone is no key yet and is not handed out as the byte 0xC3; the input holds it
  // over to the next call.
  EXPECT_EQ(keys.next(std::chrono::milliseconds(0)).kind, KeyEvent::Kind::Timeout);
  ASSERT_EQ(::write(pipe.writer(), "\xA9", 1), 1);
  // C3 A9 is U+00E9, code 0x82 in the page. The writer is still open, so the key must come as soon
  // as its last byte is there, without waiting for the end.
  const KeyEvent event = keys.next(std::nullopt);
  ASSERT_EQ(event.kind, KeyEvent::Kind::Key);
  EXPECT_EQ(event.key, Key::character(0x82));
}

TEST(RedirectedOutput, InAUtf8LocaleTheUpperHalfIsWrittenAsGlyphs) {
  TempDir dir;
  const auto file = dir / "out.txt";
  for (const StreamEncoding encoding : {StreamEncoding::Utf8, StreamEncoding::Bytes}) {
    // O_TRUNC empties the file for the second encoding, which would otherwise be compared with
    // leftovers of the first.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    {
      RedirectedOutput out(fd, encoding);
      out.write("caf\x82 \xB0\xDB\xFE\x01\r\n");
    }
    ::close(fd);
    // Each byte from 128 up becomes two or three bytes, 0x82 for example C3 A9 and 0xDB E2 96 88,
    // while 0x01, CR and LF stay single bytes in both encodings.
    const std::string expected = encoding == StreamEncoding::Utf8 ? "caf\xC3\xA9 \xE2\x96\x91\xE2\x96\x88\xE2\x96\xA0\x01\r\n"
                                                                  : "caf\x82 \xB0\xDB\xFE\x01\r\n";
    EXPECT_EQ(TempDir::read(file), expected);
  }
}

// The locale's encoding, asked only when a byte from 128 up comes, gives
// what the locale's answer gives, in either direction.
TEST(RedirectedStreams, TheLocalesEncodingIsTheLocalesAnswer) {
  // The answer depends on where the test runs, so the test fixes no encoding and only asks that
  // both ways agree.
  const StreamEncoding answer = localeStreamEncoding();
  EXPECT_EQ(keysOf("H\xC3\xB6x", StreamEncoding::Locale), keysOf("H\xC3\xB6x", answer));
  TempDir dir;
  // The first text has no byte from 128 up and so never needs the locale; the second has two.
  for (const std::string& text : {std::string("plain text\r\n"), std::string("caf\x82 \xB0\r\n")}) {
    std::string written[2];
    for (const StreamEncoding encoding : {StreamEncoding::Locale, answer}) {
      const auto file = dir / "out.txt";
      const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ASSERT_GE(fd, 0);
      {
        RedirectedOutput out(fd, encoding);
        out.write(text);
      }
      ::close(fd);
      // Slot 0 is for Locale and slot 1 for the answer. This needs an answer other than Locale
      // itself, or slot 1 would stay empty.
      written[encoding == StreamEncoding::Locale ? 0 : 1] = TempDir::read(file);
    }
    EXPECT_EQ(written[0], written[1]) << text;
  }
}

TEST(RedirectedOutput, AFailingOutputIsIgnored) {
  // No descriptor is -1, so every write to it fails. The destructor must swallow that too, as an
  // exception leaving it would end the program.
  RedirectedOutput out(-1);
  out.write("lost");
  EXPECT_NO_THROW(out.flush());
}

struct SinkRig {
  TextScreen screen;
  ScriptedDisplay display;
  ScriptedKeys keys;
  StringSink sink;
  // The fourth argument sends printing to the sink; the console comes last because it takes the
  // addresses of the members above.
  Console console{screen, display, keys, &sink};
};

TEST(RedirectedPrinting, BytesGoOutWithWideLineEnds) {
  struct Case {
    const char* name;
    std::string text;
    std::string output;
    int column;
  };
  // The column starts at 1 and grows by one for each byte, even for the bell. Tab goes to the next
  // of 9, 17 and so on: "ab" stands at 3 and moves to 9, while eight digits already stand at 9 and
  // move to 17.
  const Case cases[] = {
      {"line feed", "a\nb", "a\r\nb", 2},
      {"carriage return", "a\rb", "a\r\nb", 2},
      {"byte 0 is left out", std::string("x\0y", 3), "xy", 3},
      {"bell goes out as a byte", "\a", "\a", 2},
      {"tab", "ab\t", "ab\t", 9},
      {"tab at a stop", "12345678\t", "12345678\t", 17},
      {"home", "abc\v", "abc\v", 1},
      {"form feed", "abc\f", "abc\f", 1},
      {"cursor codes count as bytes", "\x1c\x1d\x1e\x1f", "\x1c\x1d\x1e\x1f", 5},
      {"high bytes", "\x80\xff", "\x80\xff", 3},
  };
  for (const Case& c : cases) {
    // A new rig for each case, so that the column starts at 1 and the sink is empty.
    SinkRig rig;
    rig.console.printText(c.text);
    EXPECT_EQ(rig.sink.text, c.output) << c.name;
    EXPECT_EQ(rig.console.cursorColumn(), c.column) << c.name;
    EXPECT_EQ(rig.display.beeps, 0) << c.name;
  }
}

TEST(RedirectedPrinting, TheScreenIsLeftAlone) {
  SinkRig rig;
  const TextScreen before = rig.screen;
  rig.console.printText("text\r\n");
  rig.console.printNumber(5);
  rig.console.writeStream("\r\nreport\r\n");
  EXPECT_TRUE(rig.screen == before);
  // printText widens CR and LF separately, so "text\r\n" ends in two line ends, while writeStream
  // passes its CR LF through unchanged. The blanks around 5 come from printNumber.
  EXPECT_EQ(rig.sink.text, "text\r\n\r\n 5 \r\nreport\r\n");
}

TEST(RedirectedPrinting, TheFitRuleUsesTheOutputColumn) {
  SinkRig rig;
  rig.console.printText(std::string(70, 'a'));
  rig.console.printTextAndEndLine("0123456789");  // ends in column 80: fits
  EXPECT_EQ(rig.sink.text, std::string(70, 'a') + "0123456789\r\n");

  SinkRig over;
  // After 71 characters the column is 72, so ten more would end in column 81; the line end
  // therefore goes out first.
  over.console.printText(std::string(71, 'a'));
  over.console.printTextAndEndLine("0123456789");
  EXPECT_EQ(over.sink.text, std::string(71, 'a') + "\r\n0123456789\r\n");

  SinkRig wide;
  wide.console.printText(std::string(120, 'a'));  // no wrap in a byte stream
  EXPECT_EQ(wide.console.cursorColumn(), 121);
  // Column 121 is already past the width, so even three characters need a new line first.
  wide.console.printNumber(7);
  EXPECT_EQ(wide.sink.text, std::string(120, 'a') + "\r\n 7 ");
}

}  // namespace
}  // namespace quarnel
