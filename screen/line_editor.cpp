// The line read: key handling, the line buffer and its cells on the screen.
#include "screen/line_editor.h"

#include <algorithm>

#include "core/run_error.h"
#include "screen/showable.h"

namespace quarnel {

namespace {

constexpr std::uint8_t kBlank = 32;

bool isWordByte(std::uint8_t b) { return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

std::uint8_t byteAt(const ByteString& s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

}  // namespace

ByteString LineEditor::read(const ByteString& prompt, bool endLineAfter) {
  console_.printText(prompt);
  if (console_.screenColumn() == kPendingWrapColumn) {
    console_.newLine();
    putGlyph(Cell{console_.cursorRow(), 1}, kBlank);
  }
  startRow_ = console_.cursorRow();
  startColumn_ = console_.screenColumn();
  redraw();

  for (;;) {
    const KeyEvent event = nextEvent();
    if (event.kind == KeyEvent::Kind::End) {
      moveConsoleCursorToEnd();
      raise(err::InputPastEndOfFile);
    }
    if (event.kind == KeyEvent::Kind::Timeout) continue;
    const EditAction action = editAction(event.key);
    if (endsInsertMode(action)) insert_ = false;
    if (act(action, event.key)) break;
    redraw();
  }
  finishLine(endLineAfter);
  return line_;
}

KeyEvent LineEditor::nextEvent() {
  if (pending_) {
    const KeyEvent event = *pending_;
    pending_.reset();
    return event;
  }
  return console_.nextKey(cursorView());
}

// Characters typed faster than the screen follows are put in as one group, so
// that a group too long for the line is refused whole with a single beep.
ByteString LineEditor::gatherTypedBytes(std::uint8_t first) {
  ByteString bytes(1, static_cast<char>(first));
  while (bytes.size() < kMaxGatheredKeys) {
    const std::optional<KeyEvent> event = console_.typedKey();
    if (!event) break;
    if (event->kind == KeyEvent::Kind::Key && editAction(event->key) == EditAction::Type) {
      bytes += static_cast<char>(event->key.byte);
      continue;
    }
    pending_ = event;
    break;
  }
  return bytes;
}

bool LineEditor::act(EditAction action, const Key& key) {
  switch (action) {
    case EditAction::Type:
      typeBytes(gatherTypedBytes(key.byte));
      break;
    case EditAction::Enter:
      return true;
    case EditAction::Backspace:
      if (position_ > 0) {
        --position_;
        line_.erase(position_, 1);
      } else if (!line_.empty()) {
        line_.erase(0, 1);
      }
      break;
    case EditAction::Delete:
      if (position_ < line_.size()) line_.erase(position_, 1);
      break;
    case EditAction::Left:
      if (position_ > 0) --position_;
      break;
    case EditAction::Right:
      if (position_ < line_.size()) {
        ++position_;
      } else if (!typeOne(kBlank)) {
        console_.beep();
      }
      break;
    case EditAction::Home:
      position_ = 0;
      break;
    case EditAction::End:
      position_ = line_.size();
      break;
    case EditAction::WordLeft:
      wordLeft();
      break;
    case EditAction::WordRight:
      wordRight();
      break;
    case EditAction::DeleteToEnd:
      line_.resize(position_);
      break;
    case EditAction::ClearLine:
      line_.clear();
      position_ = 0;
      break;
    case EditAction::Tab:
      do {
        if (!typeOne(kBlank)) {
          console_.beep();
          break;
        }
      } while (position_ % 8 != 0);
      break;
    case EditAction::ToggleInsert:
      insert_ = !insert_;
      break;
    case EditAction::ToggleKeyLine:
      console_.toggleKeyLine();
      break;
    case EditAction::Break:
      moveConsoleCursorToEnd();
      console_.discardTypedKeys();
      raise(err::Break);
    case EditAction::Beep:
      console_.beep();
      break;
    case EditAction::Nothing:
    case EditAction::NothingInsertOff:
    case EditAction::Dropped:
      break;
  }
  return false;
}

bool LineEditor::fits(std::size_t count) const {
  const std::size_t length = insert_ ? line_.size() + count : std::max(line_.size(), position_ + count);
  return length <= kMaxLineLength;
}

void LineEditor::typeBytes(const ByteString& bytes) {
  if (!fits(bytes.size())) {
    console_.beep();
    return;
  }
  if (insert_)
    line_.insert(position_, bytes);
  else
    line_.replace(position_, std::min(bytes.size(), line_.size() - position_), bytes);
  position_ += bytes.size();
}

bool LineEditor::typeOne(std::uint8_t byte) {
  if (!fits(1)) return false;
  typeBytes(ByteString(1, static_cast<char>(byte)));
  return true;
}

void LineEditor::wordLeft() {
  while (position_ > 0 && !isWordByte(byteAt(line_, position_ - 1))) --position_;
  while (position_ > 0 && isWordByte(byteAt(line_, position_ - 1))) --position_;
}

void LineEditor::wordRight() {
  while (position_ < line_.size() && isWordByte(byteAt(line_, position_))) ++position_;
  while (position_ < line_.size() && !isWordByte(byteAt(line_, position_))) ++position_;
}

// The line flows from the start cell like printed text, row after row.
LineEditor::Cell LineEditor::cellOf(std::size_t index) const {
  const int linear = startColumn_ - 1 + static_cast<int>(index);
  return Cell{startRow_ + linear / kScreenColumns, linear % kScreenColumns + 1};
}

// A line that starts on the bottom row stays there: that row never scrolls,
// so what does not fit on it is kept in the buffer but not shown.
bool LineEditor::visible(int row) const {
  if (startRow_ > kTextAreaRows) return row == startRow_;
  return row >= 1 && row <= kTextAreaRows;
}

void LineEditor::scrollInto(int row) {
  if (startRow_ > kTextAreaRows) return;
  for (; row > kTextAreaRows; --row) {
    console_.scrollTextArea();
    --startRow_;
  }
}

void LineEditor::redraw() {
  if (!line_.empty()) scrollInto(cellOf(line_.size() - 1).row);
  scrollInto(cellOf(position_).row);
  const std::size_t cells = std::max(line_.size(), shownLength_);
  for (std::size_t i = 0; i < cells; ++i) {
    const Cell cell = cellOf(i);
    if (!visible(cell.row)) continue;
    putGlyph(cell, i < line_.size() ? byteAt(line_, i) : kBlank);
  }
  shownLength_ = line_.size();
  const Cell cursor = cellOf(position_);
  console_.placeCursor(std::clamp(cursor.row, 1, kScreenRows), visible(cursor.row) ? cursor.column : kScreenColumns);
}

void LineEditor::putGlyph(Cell cell, std::uint8_t glyph) {
  console_.screen().setCell(TextScreen::cellAt(cell.column - 1, cell.row - 1), glyph, console_.currentAttribute());
}

// The break and the end of redirected input leave the cursor right after the
// typed text, so that what is written next follows the line.
void LineEditor::moveConsoleCursorToEnd() {
  Cell end = cellOf(line_.size());
  if (!line_.empty() && end.column == 1) end = Cell{end.row - 1, kPendingWrapColumn};
  if (!visible(end.row)) end = Cell{startRow_, kScreenColumns};
  console_.placeCursor(std::clamp(end.row, 1, kScreenRows), end.column);
}

void LineEditor::finishLine(bool endLineAfter) {
  // Redirected output gets the line as typed, since nobody saw it drawn;
  // like any name, nothing in it may act there.
  if (console_.outputRedirected()) {
    console_.printText(showable(line_, Showing::Redirected));
    if (endLineAfter) console_.endLine();
  }
  if (endLineAfter) console_.newLine();
}

CursorView LineEditor::cursorView() const {
  return CursorView{true, console_.cursorRow() - 1, std::min(console_.screenColumn(), kScreenColumns) - 1,
                    insert_ ? CursorShape::Block : CursorShape::Underline};
}

}  // namespace quarnel
