// What each key means to the line editor and to the single-key wait: one
// table for the bytes and one for the named keys.
#pragma once

#include <cstdint>
#include <optional>

#include "screen/key.h"

namespace quarnel {

enum class EditAction : std::uint8_t {
  Type,            // the key's byte goes into the line
  Enter,           // ends the line
  Backspace,
  Delete,
  Left,
  Right,           // at the end of the line it types a blank
  Home,
  End,
  WordLeft,
  WordRight,
  DeleteToEnd,
  ClearLine,       // Esc
  Tab,
  ToggleInsert,
  ToggleKeyLine,
  Break,
  Beep,            // a key with no action: beep, nothing else
  Nothing,         // a key that is silently ignored (the function keys)
  NothingInsertOff,  // Ctrl-J: ignored, but it ends insert mode like a move
  Dropped,         // a combination that gives no character and is no key of the table
};

// The action of a key during a line read.
EditAction editAction(const Key& key);

// True for the keys that end insert mode before they act.
bool endsInsertMode(EditAction action);

// The byte the single-key wait returns for a key, or nothing when the key is
// dropped and the wait goes on.
std::optional<std::uint8_t> keyWaitByte(const Key& key);

}  // namespace quarnel
