// Keys as the line editor and the key wait see them: a byte, or a named key
// with its modifiers. Escape sequences never get this far.
#pragma once

#include <cstdint>

namespace quarnel {

enum class KeyName : std::uint8_t {
  Up, Down, Left, Right, Home, End, Insert, Delete, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Tab,          // only with Shift: Shift-Tab (a plain Tab is byte 9)
  Break,        // Ctrl-Break
  PrintScreen,  // only with Ctrl: Ctrl-PrtSc
};

namespace mod {
inline constexpr std::uint8_t None = 0;
inline constexpr std::uint8_t Shift = 1;
inline constexpr std::uint8_t Alt = 2;
inline constexpr std::uint8_t Ctrl = 4;
}  // namespace mod

struct Key {
  enum class Kind : std::uint8_t {
    Byte,        // a key that gives a character: `byte` is its code (Enter 13, Esc 27, Backspace 8, ...)
    Named,       // a key that gives no character: `name` with `mods`
    Alt,         // Alt with a letter, a digit, minus or equals: `byte` is that character
    LineFeed,    // redirected input: a line feed that does not follow a carriage return; it ends a line
    Unmappable,  // a typed character that code page 437 lacks: refused with a beep
  };

  Kind kind = Kind::Byte;
  std::uint8_t byte = 0;
  KeyName name = KeyName::Up;
  std::uint8_t mods = mod::None;

  static constexpr Key character(std::uint8_t code) { return {Kind::Byte, code, KeyName::Up, mod::None}; }
  static constexpr Key named(KeyName n, std::uint8_t m = mod::None) { return {Kind::Named, 0, n, m}; }
  static constexpr Key alt(std::uint8_t c) { return {Kind::Alt, c, KeyName::Up, mod::Alt}; }
  static constexpr Key lineFeed() { return {Kind::LineFeed, 10, KeyName::Up, mod::None}; }
  static constexpr Key unmappable() { return {Kind::Unmappable, 0, KeyName::Up, mod::None}; }

  friend constexpr bool operator==(const Key&, const Key&) = default;
};

}  // namespace quarnel
