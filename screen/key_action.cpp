// The key tables of the line editor and of the single-key wait.
#include "screen/key_action.h"

#include <array>

namespace quarnel {

namespace {

using A = EditAction;

// Control bytes 0-31; every other byte is typed into the line, 127 included.
constexpr std::array<EditAction, 32> kControlBytes = {
    A::Beep,         A::Type,          A::WordLeft,  A::Break,    // Ctrl-2, A, B, C
    A::Type,         A::DeleteToEnd,   A::WordRight, A::Beep,     // D, E, F, G
    A::Backspace,    A::Tab,           A::NothingInsertOff, A::Home,  // H, I, J, K
    A::Beep,         A::Enter,         A::End,       A::Type,     // L, M, N, O
    A::Type,         A::Type,          A::ToggleInsert, A::Type,  // P, Q, R, S
    A::ToggleKeyLine, A::ClearLine,    A::Type,      A::Type,     // T, U, V, W
    A::Type,         A::Type,          A::Type,      A::ClearLine,  // X, Y, Z, Esc
    A::Right,        A::Left,          A::Beep,      A::Beep,     // Ctrl-\ Ctrl-] Ctrl-^ Ctrl-_
};

struct NamedEntry {
  KeyName name;
  std::uint8_t mods;
  EditAction action;
};

// The named keys that the editing table knows, with their modifiers.
constexpr NamedEntry kNamedKeys[] = {
    {KeyName::Up, mod::None, A::Beep},
    {KeyName::Down, mod::None, A::Beep},
    {KeyName::PageUp, mod::None, A::Beep},
    {KeyName::PageDown, mod::None, A::Beep},
    {KeyName::Left, mod::None, A::Left},
    {KeyName::Right, mod::None, A::Right},
    {KeyName::Home, mod::None, A::Home},
    {KeyName::End, mod::None, A::End},
    {KeyName::Insert, mod::None, A::ToggleInsert},
    {KeyName::Delete, mod::None, A::Delete},
    {KeyName::Left, mod::Ctrl, A::WordLeft},
    {KeyName::Right, mod::Ctrl, A::WordRight},
    {KeyName::End, mod::Ctrl, A::DeleteToEnd},
    {KeyName::Home, mod::Ctrl, A::Beep},
    {KeyName::PageUp, mod::Ctrl, A::Beep},
    {KeyName::PageDown, mod::Ctrl, A::Beep},
    {KeyName::PrintScreen, mod::Ctrl, A::Beep},
    {KeyName::Tab, mod::Shift, A::Beep},
};

bool isFunctionKey(KeyName name) { return name >= KeyName::F1 && name <= KeyName::F12; }

bool isCursorBlockKey(KeyName name) { return name >= KeyName::Up && name <= KeyName::PageDown; }

// Alt gives a key of its own only with a letter, a digit, minus or equals.
bool isAltKey(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '=';
}

EditAction namedAction(KeyName name, std::uint8_t mods) {
  if (name == KeyName::Break) return A::Break;
  if (isFunctionKey(name)) return mods == mod::None ? A::Nothing : A::Beep;
  // Shift does not change the keys of the cursor block, as on the PC keyboard.
  if (isCursorBlockKey(name)) mods = static_cast<std::uint8_t>(mods & ~mod::Shift);
  for (const NamedEntry& entry : kNamedKeys)
    if (entry.name == name && entry.mods == mods) return entry.action;
  return A::Dropped;
}

}  // namespace

EditAction editAction(const Key& key) {
  switch (key.kind) {
    case Key::Kind::Byte:
      return key.byte < kControlBytes.size() ? kControlBytes[key.byte] : A::Type;
    case Key::Kind::Named:
      return namedAction(key.name, key.mods);
    case Key::Kind::Alt:
      return isAltKey(key.byte) ? A::Beep : A::Dropped;
    case Key::Kind::LineFeed:
      return A::Enter;  // a lone line feed ends a line of redirected input
    case Key::Kind::Unmappable:
      return A::Beep;
  }
  return A::Dropped;
}

bool endsInsertMode(EditAction action) {
  switch (action) {
    case A::Enter:
    case A::Left:
    case A::Right:
    case A::Home:
    case A::End:
    case A::WordLeft:
    case A::WordRight:
    case A::DeleteToEnd:
    case A::ClearLine:
    case A::NothingInsertOff:
    case A::Break:
      return true;
    default:
      return false;
  }
}

std::optional<std::uint8_t> keyWaitByte(const Key& key) {
  switch (key.kind) {
    case Key::Kind::Byte:
      return key.byte;
    case Key::Kind::LineFeed:
      return std::uint8_t{10};
    case Key::Kind::Unmappable:
      return std::nullopt;
    case Key::Kind::Named:
    case Key::Kind::Alt:
      if (editAction(key) == A::Dropped) return std::nullopt;
      return std::uint8_t{0};
  }
  return std::nullopt;
}

}  // namespace quarnel
