// Fuzzes the line read with any sequence of keys, pauses and input ends,
// from any start cell, colour and prompt: the line never grows past 255
// bytes, the cursor stays on the line's own cells, and no cell outside
// the cells that the line may take ever changes (scrolling aside).
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "core/run_error.h"
#include "screen/console.h"
#include "screen/line_editor.h"

namespace quarnel {
namespace {

using fuzz::fail;

constexpr int kTextRows = 24;
constexpr int kMaxScrolls = 4;  // 255 cells from the last cell of row 24 reach four rows further
constexpr std::uint8_t kBlank = 32;

// Control bytes that edit, so that short inputs reach the editing often.
// Enter and Ctrl-C, which end the read, come only as plain typed bytes.
constexpr std::uint8_t kEditingBytes[] = {8, 9, 27, 127, 2, 5, 6, 7, 10, 11, 12, 14, 18, 20, 21, 28, 29, 1};
constexpr KeyName kCursorKeys[] = {KeyName::Left, KeyName::Right, KeyName::Home, KeyName::End,
                                   KeyName::Delete, KeyName::Insert};

// Keys from the fuzzer's bytes. A pause stops a poll for typed-ahead keys;
// a blocking wait passes over it. When the script is used up the input ends.
class ScriptKeys : public KeySource {
 public:
  ScriptKeys(fuzz::FuzzInput& input, bool keyboard) : keyboard_(keyboard) {
    while (!input.empty() && events_.size() < 4000) events_.push_back(eventFrom(input));
  }

  KeyEvent next(std::optional<std::chrono::milliseconds> timeout) override {
    const bool poll = timeout.has_value();
    while (!events_.empty() && events_.front().kind == KeyEvent::Kind::Timeout) {
      events_.pop_front();
      if (poll) return KeyEvent{KeyEvent::Kind::Timeout, Key{}};
    }
    if (events_.empty()) return KeyEvent{poll ? KeyEvent::Kind::Timeout : KeyEvent::Kind::End, Key{}};
    const KeyEvent event = events_.front();
    if (event.kind != KeyEvent::Kind::End) events_.pop_front();
    return event;
  }
  void discardTypedAhead() override {
    while (!events_.empty() && events_.front().kind == KeyEvent::Kind::Key) events_.pop_front();
  }
  bool isKeyboard() const override { return keyboard_; }

 private:
  static KeyEvent key(const Key& k) { return KeyEvent{KeyEvent::Kind::Key, k}; }

  static KeyEvent eventFrom(fuzz::FuzzInput& input) {
    const std::uint8_t op = input.byte();
    const auto mods = static_cast<std::uint8_t>((op >> 4) & 7);
    switch (op & 15) {
      case 8:
      case 9:
        return key(Key::named(static_cast<KeyName>(input.choose(25)), mods));
      case 10:
        return key(Key::alt(input.byte()));
      case 11:
        return KeyEvent{KeyEvent::Kind::Timeout, Key{}};
      case 12:
        return key(Key::lineFeed());
      case 13:
        return key(Key::unmappable());
      case 14:
        return key(Key::character(kEditingBytes[input.choose(sizeof kEditingBytes)]));
      case 15:
        return key(Key::named(kCursorKeys[input.choose(6)], mods));
      default:
        return key(Key::character(input.byte()));
    }
  }

  bool keyboard_;
  std::deque<KeyEvent> events_;
};

class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  void flush() override {}
  std::string text;
};

// Watches every picture shown during the read. The first one is the
// baseline: the prompt is out and the cursor stands on the start cell.
class WatchingDisplay : public Display {
 public:
  // The attribute in which the read draws and with which scrolling fills.
  void setAttribute(std::uint8_t attribute) { attribute_ = attribute; }

  void show(const TextScreen& screen, const CursorView& cursor) override {
    if (!cursor.visible) return;  // only the waits inside the read are watched
    if (cursor.row < 0 || cursor.row >= kScreenRows || cursor.column < 0 || cursor.column >= kScreenColumns)
      fail("the cursor stands off the screen");
    if (!baseline_) {
      baseline_ = screen;
      startRow_ = cursor.row + 1;
      startLinear_ = cursor.row * kScreenColumns + cursor.column;
      return;
    }
    checkScreen(screen, cursor);
  }
  void beep() override {}

  // After Enter the screen shows the very bytes that the read returns, each
  // in the current attribute, on the cells of the line that are visible.
  void checkFinalLine(const TextScreen& screen, const ByteString& line) {
    if (!baseline_) fail("the line read ended without waiting for a key");
    const std::vector<int> scrolls = scrollsThatMatch(screen);
    if (std::none_of(scrolls.begin(), scrolls.end(), [&](int k) { return showsLine(screen, line, k); }))
      fail("the screen does not show the line that the read returned");
  }

 private:
  // Cells counted row by row from the top of the baseline picture; after k
  // scrolls, screen row s shows what would be baseline row s + k.
  bool onLine(int linear) const {
    return linear >= startLinear_ && linear < startLinear_ + static_cast<int>(kMaxLineLength);
  }

  bool matchesAfterScrolls(const TextScreen& screen, int scrolls) const {
    const auto rowBytes = [](const TextScreen& from, int row) {
      return from.bytes().subspan(static_cast<std::size_t>((row - 1) * kScreenColumns * 2), kScreenColumns * 2);
    };
    for (int row = 1; row <= kTextRows; ++row) {
      const int shownRow = row + scrolls;
      const bool fresh = shownRow > kTextRows;
      const int firstLinear = (shownRow - 1) * kScreenColumns;
      const bool touchesLine = startRow_ <= kTextRows && onLine(firstLinear) != onLine(firstLinear + kScreenColumns - 1);
      const bool allLine = startRow_ <= kTextRows && onLine(firstLinear) && onLine(firstLinear + kScreenColumns - 1);
      if (allLine) continue;
      if (!fresh && !touchesLine && !overlapsInside(firstLinear)) {
        const auto shown = rowBytes(screen, row);
        const auto kept = rowBytes(*baseline_, shownRow);
        if (!std::equal(shown.begin(), shown.end(), kept.begin())) return false;
        continue;
      }
      for (int column = 1; column <= kScreenColumns; ++column) {
        const int linear = firstLinear + column - 1;
        if (startRow_ <= kTextRows && onLine(linear)) continue;
        const int cell = TextScreen::cellAt(column - 1, row - 1);
        const int keptCell = TextScreen::cellAt(column - 1, shownRow - 1);
        const std::uint8_t glyph = fresh ? kBlank : baseline_->glyph(keptCell);
        const std::uint8_t attr = fresh ? attribute_ : baseline_->attribute(keptCell);
        if (screen.glyph(cell) != glyph || screen.attribute(cell) != attr) return false;
      }
    }
    return true;
  }

  // Whether the line's cells lie strictly inside the row that starts at
  // `firstLinear` (a short line in the middle of a row).
  bool overlapsInside(int firstLinear) const {
    return startRow_ <= kTextRows && startLinear_ > firstLinear && startLinear_ < firstLinear + kScreenColumns;
  }

  // The bottom row never scrolls: it keeps its content, or shows the key
  // line or blanks after Ctrl-T, or the line itself when it starts there.
  void checkBottomRow(const TextScreen& screen) const {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int cell = TextScreen::cellAt(column - 1, kScreenRows - 1);
      if (startRow_ == kScreenRows && onLine(cell)) continue;
      const std::uint8_t glyph = screen.glyph(cell);
      const std::uint8_t attr = screen.attribute(cell);
      const bool kept = glyph == baseline_->glyph(cell) && attr == baseline_->attribute(cell);
      const bool keyLine = attr == attribute_ && (glyph == kBlank || (glyph >= '0' && glyph <= '9'));
      if (!kept && !keyLine) fail("the bottom row changed into something else than the key line");
    }
  }

  // The scroll counts, from the last one found on, that explain the
  // picture. On a screen of like rows several do, and any of them may be
  // the true one; scrolling never goes back.
  std::vector<int> scrollsThatMatch(const TextScreen& screen) {
    std::vector<int> found;
    const int limit = startRow_ == kScreenRows ? 0 : kMaxScrolls;
    for (int scrolls = scrolls_; scrolls <= limit; ++scrolls)
      if (matchesAfterScrolls(screen, scrolls)) found.push_back(scrolls);
    if (found.empty()) fail("a cell outside the line's cells changed");
    scrolls_ = found.front();
    checkBottomRow(screen);
    return found;
  }

  bool cursorOnLine(const CursorView& cursor, int scrolls) const {
    const int cursorLinear = (cursor.row + scrolls) * kScreenColumns + cursor.column;
    if (startRow_ == kScreenRows) return cursor.row == kScreenRows - 1 && cursorLinear >= startLinear_;
    return cursorLinear >= startLinear_ && cursorLinear <= startLinear_ + static_cast<int>(kMaxLineLength);
  }

  // Whether the line's visible cells hold its bytes in the current attribute.
  bool showsLine(const TextScreen& screen, const ByteString& line, int scrolls) const {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const int linear = startLinear_ + static_cast<int>(i) - scrolls * kScreenColumns;
      if (startRow_ == kScreenRows && linear >= kScreenCells) break;  // past the bottom row: kept, not shown
      if (screen.glyph(linear) != static_cast<std::uint8_t>(line[i]) || screen.attribute(linear) != attribute_)
        return false;
    }
    return true;
  }

  void checkScreen(const TextScreen& screen, const CursorView& cursor) {
    const std::vector<int> scrolls = scrollsThatMatch(screen);
    if (std::none_of(scrolls.begin(), scrolls.end(), [&](int k) { return cursorOnLine(cursor, k); }))
      fail("the cursor stands outside the line");
  }

  std::uint8_t attribute_ = 0;
  std::optional<TextScreen> baseline_;
  int startRow_ = 1;
  int startLinear_ = 0;
  int scrolls_ = 0;
};

}  // namespace
}  // namespace quarnel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarnel;
  fuzz::FuzzInput input(data, size);
  const int foreground = static_cast<int>(input.choose(32));
  const int background = static_cast<int>(input.choose(16));
  const int row = 1 + static_cast<int>(input.choose(kScreenRows));
  const int column = 1 + static_cast<int>(input.choose(kScreenColumns));
  const bool keyboard = input.flag();
  const bool redirected = input.flag();
  const ByteString prompt = input.bytes(input.choose(100));

  auto screen = std::make_unique<TextScreen>();
  for (int offset = 0; offset < kScreenBytes; ++offset) screen->set(offset, static_cast<std::uint8_t>(offset * 7 + 3));
  WatchingDisplay display;
  ScriptKeys keys(input, keyboard);
  StringSink sink;
  Console console(*screen, display, keys, redirected ? &sink : nullptr);
  console.setColours(foreground, background);
  display.setAttribute(console.currentAttribute());
  console.moveCursor(row, column);
  console.printText(prompt);

  try {
    const ByteString line = console.readLine(ByteString(), false);
    if (line.size() > kMaxLineLength) fail("the line grew past 255 bytes");
    display.checkFinalLine(console.screen(), line);
  } catch (const RunError& error) {
    if (error.code() != err::Break && error.code() != err::InputPastEndOfFile)
      fail("the line read raised an unexpected error");
  }
  // Redirected, the column is that of the output, which has no right edge.
  const int lastColumn = redirected ? INT_MAX : kScreenColumns + 1;
  if (console.cursorRow() < 1 || console.cursorRow() > kScreenRows || console.cursorColumn() < 1 ||
      console.cursorColumn() > lastColumn)
    fail("the console cursor ended off the screen, at row " + std::to_string(console.cursorRow()) +
         ", column " + std::to_string(console.cursorColumn()));
  return 0;
}
