// Scripted display, keys and output for console tests.
#include "support/scripted_devices.h"

namespace quarnel::testing {

void ScriptedDisplay::show(const TextScreen& screen, const CursorView& cursor) {
  ++shows;
  lastCursor = cursor;
  lastScreen = screen;
  cursors.push_back(cursor);
}

ScriptedKeys::ScriptedKeys(std::vector<KeyEvent> events, bool isKeyboardInput)
    : keyboard(isKeyboardInput), events_(events.begin(), events.end()) {}

KeyEvent ScriptedKeys::next(std::optional<std::chrono::milliseconds> timeout) {
  // Only a timeout of exactly zero is a poll; a wait of 50 ms counts under `reads`, like one
  // without a limit.
  const bool poll = timeout.has_value() && timeout->count() == 0;
  ++(poll ? polls : reads);
  // A used-up script looks like a pause to a poll, and like the end of input to a wait.
  if (events_.empty()) return poll ? pauseEvent() : endEvent();
  if (events_.front().kind == KeyEvent::Kind::Timeout) {
    events_.pop_front();
    // The pause is already consumed. A call with a timeout reports it as expired; one without goes
    // on to the next entry.
    if (poll || timeout.has_value()) return pauseEvent();
    return next(timeout);
  }
  KeyEvent event = events_.front();
  // End stays at the front, so later calls, polls included, keep getting it.
  if (event.kind != KeyEvent::Kind::End) events_.pop_front();
  return event;
}

// Stops at the first entry that is not a key and leaves it there: a, b, pause, c becomes pause, c.
void ScriptedKeys::discardTypedAhead() {
  ++discards;
  while (!events_.empty() && events_.front().kind == KeyEvent::Kind::Key) events_.pop_front();
}

ScriptedKeys& ScriptedKeys::add(const Key& key) {
  events_.push_back(keyEvent(key));
  return *this;
}

ScriptedKeys& ScriptedKeys::type(std::string_view bytes) {
  for (char c : bytes) add(Key::character(static_cast<std::uint8_t>(c)));
  return *this;
}

ScriptedKeys& ScriptedKeys::pause() {
  events_.push_back(pauseEvent());
  return *this;
}

ScriptedKeys& ScriptedKeys::end() {
  events_.push_back(endEvent());
  return *this;
}

KeyEvent keyEvent(const Key& key) { return KeyEvent{KeyEvent::Kind::Key, key}; }
KeyEvent pauseEvent() { return KeyEvent{KeyEvent::Kind::Timeout, Key{}}; }
KeyEvent endEvent() { return KeyEvent{KeyEvent::Kind::End, Key{}}; }

std::string rowText(const TextScreen& screen, int row, int first, int last) {
  std::string text;
  // Rows and columns count from 1 here but from 0 in cellAt. Trailing blanks are kept.
  for (int column = first; column <= last; ++column)
    text += static_cast<char>(screen.glyph(TextScreen::cellAt(column - 1, row - 1)));
  return text;
}

}  // namespace quarnel::testing
