// The terminal display: frame building, the too-small notice, the alternate
// screen, and leaving.
#include "screen/terminal/terminal_display.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "screen/cp437.h"
#include "screen/terminal/final_screen.h"
#include "screen/terminal/terminal_signals.h"

namespace quarnel {
namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kClearAll = "\x1b[0m\x1b[2J";
constexpr const char* kDefaultCursorShape = "\x1b[0 q";
// The alternate screen keeps the shell's screen aside for the run; leaving
// it puts that screen and its cursor back as they were.
constexpr const char* kEnterAlternateScreen = "\x1b[?1049h";
constexpr const char* kLeaveAlternateScreen = "\x1b[?1049l";

// Steady shapes: an underline normally, a block while insert mode is on.
const char* shapeSequence(CursorShape shape) { return shape == CursorShape::Block ? "\x1b[2 q" : "\x1b[4 q"; }

std::string moveTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

TerminalDisplay::TerminalDisplay(int fd, ColourMode mode) : fd_(fd), mode_(mode) {
  for (int a = 0; a < 256; ++a)
    sgr_[static_cast<std::size_t>(a)] = "\x1b[" + sgrParameters(static_cast<std::uint8_t>(a), mode) + "m";
}

TerminalDisplay::Size TerminalDisplay::terminalSize() const {
  winsize size{};
  if (::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return {kScreenRows, kScreenColumns};  // a terminal that does not say is taken to fit
  return {size.ws_row, size.ws_col};
}

void TerminalDisplay::show(const TextScreen& screen, const CursorView& cursor) {
  screen_ = screen;
  cursor_ = cursor;
  haveFrame_ = true;
  draw();
}

void TerminalDisplay::beep() { send("\a"); }

void TerminalDisplay::invalidate() {
  shown_.reset();
  noticeShown_.reset();
  position_ = -1;
  wrapPendingRow_ = -1;
  attribute_ = -1;
}

void TerminalDisplay::redraw() {
  invalidate();
  if (haveFrame_) draw();
}

void TerminalDisplay::leave() {
  std::string bytes;
  const bool printFinalScreen = onAlternateScreen_ && keepFinalScreen_ && haveFrame_;
  if (onAlternateScreen_) {
    // First, since leaving puts back the cursor and the pen of the shell's
    // screen, its visibility included.
    bytes += kLeaveAlternateScreen;
    onAlternateScreen_ = false;
    terminal_signals::setCrashAlternateScreen(false);
  }
  bytes += "\x1b[0m";
  bytes += kDefaultCursorShape;
  bytes += kShowCursor;
  if (printFinalScreen) bytes += finalScreenText(screen_, mode_);
  send(bytes);
  invalidate();
  cursorVisible_ = true;
  shape_.reset();
}

void TerminalDisplay::appendMove(std::string& frame, int cell) {
  if (position_ == cell) return;
  if (wrapPendingRow_ >= 0 && cell == (wrapPendingRow_ + 1) * kScreenColumns) {
    // Carriage return and line feed end the waiting wrap alike on every
    // terminal, and take two bytes where a move takes up to eight.
    frame += "\r\n";
  } else {
    frame += moveTo(cell / kScreenColumns, cell % kScreenColumns);
  }
  position_ = cell;
  wrapPendingRow_ = -1;
}

void TerminalDisplay::appendEnterAlternateScreen(std::string& frame) {
  if (onAlternateScreen_) return;
  frame += kEnterAlternateScreen;
  onAlternateScreen_ = true;
  terminal_signals::setCrashAlternateScreen(true);
}

void TerminalDisplay::appendColourChange(std::string& frame, std::uint8_t attribute) const {
  // From a known attribute only what differs is sent, unless the full
  // sequence, which sets every colour afresh, is no longer.
  if (attribute_ < 0) {
    frame += sgr_[attribute];
    return;
  }
  const std::string change = sgrChangeParameters(static_cast<std::uint8_t>(attribute_), attribute, mode_);
  if (change.size() + 3 >= sgr_[attribute].size()) {
    frame += sgr_[attribute];
    return;
  }
  frame += "\x1b[";
  frame += change;
  frame += 'm';
}

void TerminalDisplay::draw() {
  const Size size = terminalSize();
  std::string frame;

  if (size.rows < kScreenRows || size.columns < kScreenColumns) {
    // Too small to show the screen: say so once for each size, and draw the
    // screen in full once the terminal is large enough again.
    if (noticeShown_ && noticeShown_->rows == size.rows && noticeShown_->columns == size.columns) return;
    invalidate();
    std::string notice = "Please make this terminal at least 80 x 25; it is " + std::to_string(size.columns) +
                         " x " + std::to_string(size.rows) + ".";
    if (static_cast<int>(notice.size()) > size.columns) notice.resize(static_cast<std::size_t>(size.columns));
    appendEnterAlternateScreen(frame);
    frame += std::string(kHideCursor) + kClearAll + "\x1b[H" + sgr_[kLightGreyOnBlack] + notice;
    cursorVisible_ = false;
    noticeShown_ = size;
    send(frame);
    return;
  }

  std::string cells;
  const bool full = !shown_;
  if (full) {
    // The whole terminal once, so nothing of what was there before shows
    // beside or below the screen.
    appendEnterAlternateScreen(cells);
    cells += kClearAll;
    shown_ = screen_;
    noticeShown_.reset();
    position_ = -1;
    wrapPendingRow_ = -1;
    attribute_ = -1;
  }
  for (int cell = 0; cell < kScreenCells; ++cell) {
    const std::uint8_t glyph = screen_.glyph(cell);
    const std::uint8_t attribute = screen_.attribute(cell);
    if (!full && shown_->glyph(cell) == glyph && shown_->attribute(cell) == attribute) continue;
    shown_->setCell(cell, glyph, attribute);
    appendMove(cells, cell);
    if (attribute_ != attribute) {
      appendColourChange(cells, attribute);
      attribute_ = attribute;
    }
    cells += cp437::glyphUtf8(glyph);
    // After the last column the terminal's cursor waits to wrap; where it
    // stands then differs between terminals, so the next cell is reached
    // by a move or by the start of the next row.
    const bool rowEnd = cell % kScreenColumns == kScreenColumns - 1;
    position_ = rowEnd ? -1 : cell + 1;
    wrapPendingRow_ = rowEnd ? cell / kScreenColumns : -1;
  }

  if (!cells.empty()) {
    if (cursorVisible_) frame += kHideCursor;
    cursorVisible_ = false;
    frame += cells;
  }
  if (cursor_.visible) {
    appendMove(frame, TextScreen::cellAt(cursor_.column, cursor_.row));
    if (shape_ != cursor_.shape) {
      frame += shapeSequence(cursor_.shape);
      shape_ = cursor_.shape;
    }
    if (!cursorVisible_) frame += kShowCursor;
    cursorVisible_ = true;
  } else if (cursorVisible_) {
    frame += kHideCursor;
    cursorVisible_ = false;
  }
  if (!frame.empty()) send(frame);
}

void TerminalDisplay::send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 1000);
      continue;
    }
    return;  // the terminal is gone; nothing more can be shown
  }
  bytesWritten_ += done;
}

}  // namespace quarnel
