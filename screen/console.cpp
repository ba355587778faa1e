// The console operations on the text screen: printing with its control codes,
// new lines and scrolling, clearing, colours, the cursor and the key line.
#include "screen/console.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>

#include "core/run_error.h"
#include "screen/line_editor.h"

namespace quarnel {

namespace {

// Turns printed bytes into changes to the text screen's cells and cursor or, when a sink was
// given, into bytes written to that sink. On the screen, printChar acts on the control codes and
// hands other bytes to putGlyph, which shares row_, column_ and attribute_ with newLine and
// scrollTextArea. Redirected printing leaves the cells alone and follows outColumn_ instead.
// Changed cells reach the display only when refresh or nextKey shows them.
constexpr int kTabWidth = 8;
constexpr int kKeyLineFieldWidth = 8;
constexpr int kKeyLineFields = 10;

constexpr std::uint8_t kBlank = 32;

// Rows and columns here are 1-based, while cellAt takes a 0-based column first and then the row.
int cellOf(int row, int column) { return TextScreen::cellAt(column - 1, row - 1); }

// Stops are at columns 1, 9, 17 and so on; columns 1 to 8 all give 9, and 9 gives 17.
int nextTabColumn(int column) { return ((column - 1) / kTabWidth + 1) * kTabWidth + 1; }

}  // namespace


Console::Console(TextScreen& screen, Display& display, KeySource& keys, ByteSink* redirectedOutput)
    : screen_(screen), display_(display), keys_(keys), out_(redirectedOutput) {}

std::uint8_t Console::peek(int offset) const {
  if (offset < 0 || offset >= kScreenBytes) return 0;
  return screen_.at(offset);
}

void Console::poke(int offset, std::uint8_t value) {
  if (offset < 0 || offset >= kScreenBytes) return;
  screen_.set(offset, value);
}

void Console::clearScreen() {
  // Covers rows 1-24 only; drawKeyLine then repaints row 25 in the same attribute, with or without
  // its numbers.
  for (int cell = 0; cell < kTextAreaRows * kScreenColumns; ++cell) screen_.setCell(cell, kBlank, attribute_);
  drawKeyLine();
  row_ = 1;
  column_ = 1;
}

void Console::setColours(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) raise(err::IllegalFunctionCall);
  const int blink = foreground >= 16 ? 0x80 : 0;
  // Backgrounds 8-15 repeat 0-7, because bit 7 holds the blink flag. Foreground 30 on background 9
  // gives 1 * 16 + 14 + 128 = 158.
  attribute_ = static_cast<std::uint8_t>((background % 8) * 16 + foreground % 16 + blink);
}

void Console::moveCursor(int row, int column) {
  // Row 25 can be reached only while the key line is off.
  const int lastRow = keyLine_ ? kTextAreaRows : kScreenRows;
  if (row < 1 || row > lastRow || column < 1 || column > kScreenColumns) raise(err::IllegalFunctionCall);
  row_ = row;
  column_ = column;
}

void Console::putGlyph(std::uint8_t glyph) {
  // The wrap is made here, not after column 80, so filling row 24 exactly does not scroll until
  // another glyph comes.
  if (column_ == kPendingWrapColumn) newLine();
  screen_.setCell(cellOf(row_, column_), glyph, attribute_);
  ++column_;
}

void Console::newLine() {
  column_ = 1;
  // Row 25 takes this branch too: the text area scrolls and the cursor returns to row 24.
  if (row_ >= kTextAreaRows) {
    scrollTextArea();
    row_ = kTextAreaRows;
  } else {
    ++row_;
  }
}

void Console::scrollTextArea() {
  auto bytes = screen_.bytes();
  constexpr int rowBytes = kScreenColumns * 2;
  // The ranges overlap, but a forward copy works because the destination starts before the source.
  std::copy(bytes.begin() + rowBytes, bytes.begin() + kTextAreaRows * rowBytes, bytes.begin());
  for (int column = 1; column <= kScreenColumns; ++column)
    screen_.setCell(cellOf(kTextAreaRows, column), kBlank, attribute_);
}

void Console::drawKeyLine() {
  // Blanking comes before the keyLine_ test so that switching the key line off also erases its
  // numbers.
  for (int column = 1; column <= kScreenColumns; ++column)
    screen_.setCell(cellOf(kScreenRows, column), kBlank, attribute_);
  if (!keyLine_) return;
  for (int field = 0; field < kKeyLineFields; ++field) {
    const std::string number = std::to_string(field + 1);
    for (std::size_t i = 0; i < number.size(); ++i)
      screen_.setCell(cellOf(kScreenRows, field * kKeyLineFieldWidth + 1 + static_cast<int>(i)),
                      static_cast<std::uint8_t>(number[i]), attribute_);
  }
}

void Console::toggleKeyLine() {
  keyLine_ = !keyLine_;
  drawKeyLine();
}

void Console::printChar(std::uint8_t byte) {
  if (out_ != nullptr) {
    printRedirected(byte);
    return;
  }
  switch (byte) {
    case 7:
      beep();
      break;
    case 9:
      // Writes at least one blank, overwriting what was there. From column 73 it stops at 81 with
      // the wrap pending; from 81 it wraps first and ends at column 9.
      do putGlyph(kBlank);
      while ((column_ - 1) % kTabWidth != 0);
      break;
    case 10:
    case 13:
      newLine();
      break;
    case 11:
      row_ = 1;
      column_ = 1;
      break;
    case 12:
      clearScreen();
      break;
    case 28:  // cursor right
      // Columns 80 and 81 both move on to the next row, but on rows 24 and 25 the cursor stays
      // put, as this code never scrolls.
      if (column_ + 1 <= kScreenColumns) {
        ++column_;
      } else if (row_ <= kTextAreaRows - 1) {
        ++row_;
        column_ = 1;
      }
      break;
    case 29:  // cursor left
      if (column_ > 1) {
        --column_;
      } else if (row_ >= 2 && row_ <= kTextAreaRows) {
        --row_;
        column_ = kScreenColumns;
      }
      break;
    case 30:  // cursor up
      if (row_ >= 2 && row_ <= kTextAreaRows) --row_;
      break;
    case 31:  // cursor down
      if (row_ <= kTextAreaRows - 1) ++row_;
      break;
    default:
      putGlyph(byte);
      break;
  }
}

// Standard output that is not the terminal gets the bytes themselves; only
// the line ends are widened and byte 0 is left out. The column is followed
// so that the fit rule works on that output as it would on the screen.
void Console::printRedirected(std::uint8_t byte) {
  switch (byte) {
    case 0:
      return;
    case 10:
    case 13:
      out_->write("\r\n");
      outColumn_ = 1;
      return;
    case 11:
    case 12:
      outColumn_ = 1;
      break;
    case 9:
      outColumn_ = nextTabColumn(outColumn_);
      break;
    default:
      // Nothing wraps this output, so the column can pass 81; the cap keeps a very long line from
      // overflowing the counter.
      if (outColumn_ < INT_MAX / 2) ++outColumn_;
      break;
  }
  const char c = static_cast<char>(byte);
  out_->write(std::string_view(&c, 1));
}

void Console::printText(const ByteString& text) {
  for (char c : text) printChar(static_cast<std::uint8_t>(c));
}

void Console::applyFitRule(std::size_t length) {
  const int column = cursorColumn();
  // At column 61 a text of 20 bytes still fits and one of 21 starts a new line. The max stops a
  // redirected column beyond 81 from becoming a huge unsigned value.
  if (column > 1 && (length > static_cast<std::size_t>(std::max(0, 81 - column)) || length >= 256)) endLine();
}

void Console::printTextAndEndLine(const ByteString& text) {
  applyFitRule(text.size());
  printText(text);
  endLine();
}

void Console::printNumber(std::int32_t number) {
  // Widened first because negating the lowest 32-bit value would overflow. 5 becomes " 5 ", and
  // both spaces count for the fit rule.
  const std::int64_t wide = number;
  ByteString text = wide < 0 ? "-" : " ";
  text += std::to_string(wide < 0 ? -wide : wide);
  text += ' ';
  applyFitRule(text.size());
  printText(text);
}

// Going through printChar gives a new row on the screen and "\r\n" in redirected output.
void Console::endLine() { printChar(13); }

int Console::cursorColumn() const { return out_ != nullptr ? outColumn_ : column_; }

int Console::cursorRow() const { return row_; }

ByteString Console::readLine(const ByteString& prompt, bool endLineAfter) {
  LineEditor editor(*this);
  return editor.read(prompt, endLineAfter);
}

std::uint8_t Console::waitKey() {
  for (;;) {
    const KeyEvent event = nextKey(hiddenCursor());
    if (event.kind == KeyEvent::Kind::End) throw QuietEnd{};
    if (event.kind == KeyEvent::Kind::Timeout) continue;
    // A key that keyWaitByte gives no byte for is ignored, and the wait starts again.
    if (auto byte = keyWaitByte(event.key)) return *byte;
  }
}

void Console::discardTypedKeys() { keys_.discardTypedAhead(); }

void Console::beep() { display_.beep(); }

void Console::writeStream(const ByteString& bytes) {
  if (out_ != nullptr) {
    out_->write(bytes);
    for (char c : bytes) outColumn_ = (c == '\r' || c == '\n') ? 1 : std::min(outColumn_ + 1, INT_MAX / 2);
    out_->flush();
    return;
  }
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 13) {
      column_ = 1;
    } else if (byte == 10) {
      // newLine resets the column, so it is saved around the call. A pending 81 is saved as 80, or
      // the next glyph would wrap and skip a further row.
      const int column = std::min(column_, kScreenColumns);
      newLine();
      column_ = column;
    } else {
      if (column_ == kPendingWrapColumn) newLine();
      // Each cell is a glyph byte followed by its attribute, so doubling the cell number addresses
      // the glyph alone.
      screen_.set(cellOf(row_, column_) * 2, byte);
      ++column_;
    }
  }
}

void Console::refresh() {
  if (out_ != nullptr) out_->flush();
  display_.show(screen_, hiddenCursor());
}

void Console::placeCursor(int row, int column) {
  row_ = row;
  column_ = column;
}

KeyEvent Console::nextKey(const CursorView& cursor) {
  // Flushed before the wait so that redirected output is not held back while the program sits
  // waiting for a key.
  if (out_ != nullptr) out_->flush();
  display_.show(screen_, cursor);
  return keys_.next(std::nullopt);
}

std::optional<KeyEvent> Console::typedKey() {
  // Tested before reading, so redirected input is not consumed here. An End event from a keyboard
  // is passed on to the caller.
  if (!keys_.isKeyboard()) return std::nullopt;
  const KeyEvent event = keys_.next(std::chrono::milliseconds(0));
  if (event.kind == KeyEvent::Kind::Timeout) return std::nullopt;
  return event;
}

CursorView Console::hiddenCursor() const {
  // The view is 0-based, and a pending column 81 is reported as 79, the last one on the row.
  return CursorView{false, row_ - 1, std::min(column_, kScreenColumns) - 1, CursorShape::Underline};
}

}  // namespace quarnel
