// The key sequences of the usual terminals (xterm, VT220, rxvt, the Linux
// console) as tables, and the small parser that looks them up.
#include "screen/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "screen/cp437.h"

namespace quarnel {
namespace {

constexpr char kEsc = '\x1b';

struct LetterKey {
  char final;
  KeyName name;
  std::uint8_t mods;
};

// CSI <modifiers> letter: xterm cursor keys and F1-F4; rxvt's lower-case
// letters are its Shift-arrows.
constexpr std::array kCsiLetters = {
    LetterKey{'A', KeyName::Up, mod::None},    LetterKey{'B', KeyName::Down, mod::None},
    LetterKey{'C', KeyName::Right, mod::None}, LetterKey{'D', KeyName::Left, mod::None},
    LetterKey{'H', KeyName::Home, mod::None},  LetterKey{'F', KeyName::End, mod::None},
    LetterKey{'P', KeyName::F1, mod::None},    LetterKey{'Q', KeyName::F2, mod::None},
    LetterKey{'R', KeyName::F3, mod::None},    LetterKey{'S', KeyName::F4, mod::None},
    LetterKey{'Z', KeyName::Tab, mod::Shift},  LetterKey{'a', KeyName::Up, mod::Shift},
    LetterKey{'b', KeyName::Down, mod::Shift}, LetterKey{'c', KeyName::Right, mod::Shift},
    LetterKey{'d', KeyName::Left, mod::Shift},
};

// ESC O letter: cursor keys in application mode, F1-F4; rxvt's lower-case
// letters are its Ctrl-arrows.
constexpr std::array kSs3Letters = {
    LetterKey{'A', KeyName::Up, mod::None},    LetterKey{'B', KeyName::Down, mod::None},
    LetterKey{'C', KeyName::Right, mod::None}, LetterKey{'D', KeyName::Left, mod::None},
    LetterKey{'H', KeyName::Home, mod::None},  LetterKey{'F', KeyName::End, mod::None},
    LetterKey{'P', KeyName::F1, mod::None},    LetterKey{'Q', KeyName::F2, mod::None},
    LetterKey{'R', KeyName::F3, mod::None},    LetterKey{'S', KeyName::F4, mod::None},
    LetterKey{'a', KeyName::Up, mod::Ctrl},    LetterKey{'b', KeyName::Down, mod::Ctrl},
    LetterKey{'c', KeyName::Right, mod::Ctrl}, LetterKey{'d', KeyName::Left, mod::Ctrl},
};

// The Linux console's F1-F5: ESC [ [ letter.
constexpr std::array kLinuxFunctionKeys = {
    LetterKey{'A', KeyName::F1, mod::None}, LetterKey{'B', KeyName::F2, mod::None},
    LetterKey{'C', KeyName::F3, mod::None}, LetterKey{'D', KeyName::F4, mod::None},
    LetterKey{'E', KeyName::F5, mod::None},
};

struct NumberKey {
  int number;
  KeyName name;
  std::uint8_t mods;
};

// CSI number ~ (VT220 style, shared by xterm, rxvt and the Linux console).
// 25-34 are the VT220's F13-F20, which terminals send for Shift-F3 to Shift-F10.
constexpr std::array kCsiNumbers = {
    NumberKey{1, KeyName::Home, mod::None},      NumberKey{2, KeyName::Insert, mod::None},
    NumberKey{3, KeyName::Delete, mod::None},    NumberKey{4, KeyName::End, mod::None},
    NumberKey{5, KeyName::PageUp, mod::None},    NumberKey{6, KeyName::PageDown, mod::None},
    NumberKey{7, KeyName::Home, mod::None},      NumberKey{8, KeyName::End, mod::None},
    NumberKey{11, KeyName::F1, mod::None},       NumberKey{12, KeyName::F2, mod::None},
    NumberKey{13, KeyName::F3, mod::None},       NumberKey{14, KeyName::F4, mod::None},
    NumberKey{15, KeyName::F5, mod::None},       NumberKey{17, KeyName::F6, mod::None},
    NumberKey{18, KeyName::F7, mod::None},       NumberKey{19, KeyName::F8, mod::None},
    NumberKey{20, KeyName::F9, mod::None},       NumberKey{21, KeyName::F10, mod::None},
    NumberKey{23, KeyName::F11, mod::None},      NumberKey{24, KeyName::F12, mod::None},
    NumberKey{25, KeyName::F3, mod::Shift},      NumberKey{26, KeyName::F4, mod::Shift},
    NumberKey{28, KeyName::F5, mod::Shift},      NumberKey{29, KeyName::F6, mod::Shift},
    NumberKey{31, KeyName::F7, mod::Shift},      NumberKey{32, KeyName::F8, mod::Shift},
    NumberKey{33, KeyName::F9, mod::Shift},      NumberKey{34, KeyName::F10, mod::Shift},
};

struct FinalModifier {
  char final;
  std::uint8_t mods;
};

// rxvt ends the number keys with a byte that says the modifiers.
constexpr std::array kNumberFinals = {
    FinalModifier{'~', mod::None},
    FinalModifier{'$', mod::Shift},
    FinalModifier{'^', mod::Ctrl},
    FinalModifier{'@', mod::Ctrl | mod::Shift},
};

template <typename Table>
const LetterKey* findLetter(const Table& table, char final) {
  auto it = std::find_if(table.begin(), table.end(), [&](const LetterKey& k) { return k.final == final; });
  return it == table.end() ? nullptr : &*it;
}

// xterm's modifier parameter: 1 + a bit set of Shift 1, Alt 2, Ctrl 4,
// Meta 8 (taken as Alt).
std::uint8_t modifiersFromParameter(int parameter) {
  if (parameter < 2) return mod::None;
  const int bits = parameter - 1;
  std::uint8_t mods = mod::None;
  if (bits & 1) mods |= mod::Shift;
  if (bits & 2) mods |= mod::Alt;
  if (bits & 4) mods |= mod::Ctrl;
  if (bits & 8) mods |= mod::Alt;
  return mods;
}

// Splits "1;5" into numbers; an empty field is 0. Nothing for any other byte.
std::optional<std::vector<int>> numbers(std::string_view text) {
  std::vector<int> result(1, 0);
  for (char c : text) {
    if (c == ';') {
      result.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (result.back() > 9999) return std::nullopt;
      result.back() = result.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return result;
}

bool isAltCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '=';
}

bool isContinuation(char c) { return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80; }

// The parts of a control sequence: parameter bytes, then intermediate bytes,
// then one final byte.
bool isParameterByte(std::uint8_t c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediateByte(std::uint8_t c) { return c >= 0x20 && c <= 0x2F; }
bool isFinalByte(std::uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) start a
// string that runs to BEL or to ESC \ (ST).
bool startsString(char second) {
  return second == ']' || second == 'P' || second == '_' || second == '^' || second == 'X';
}

// Longer control sequences and strings than these are no reply a terminal
// makes; what has come of them is dropped and the rest read as keys.
constexpr std::size_t kMostSequenceBytes = 256;
constexpr std::size_t kMostStringBytes = 4096;

// The VT220 number key of CSI number ~, if `number` is one.
const NumberKey* findNumber(int number) {
  auto it = std::find_if(kCsiNumbers.begin(), kCsiNumbers.end(), [&](const NumberKey& k) { return k.number == number; });
  return it == kCsiNumbers.end() ? nullptr : &*it;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, TimePoint now) {
  if (bytes.empty()) return;
  // Drop what is already decoded now and then, so a long paste stays linear.
  if (head_ > 4096 && head_ * 2 > pending_.size()) {
    pending_.erase(0, head_);
    head_ = 0;
  }
  pending_.append(bytes);
  lastInput_ = now;
}

std::optional<Key> KeyDecoder::take(TimePoint now) {
  const bool timedOut = now - lastInput_ >= kEscapeWait;
  while (head_ < pending_.size()) {
    const Step step = decodeFront(timedOut);
    if (step.kind == Step::Kind::Incomplete) return std::nullopt;
    head_ += step.length;
    if (step.kind == Step::Kind::Key) return step.key;
  }
  return std::nullopt;
}

std::optional<std::chrono::milliseconds> KeyDecoder::pendingWait(TimePoint now) const {
  if (head_ >= pending_.size()) return std::nullopt;
  if (decodeFront(false).kind != Step::Kind::Incomplete) return std::chrono::milliseconds{0};
  auto left = std::chrono::ceil<std::chrono::milliseconds>(lastInput_ + kEscapeWait - now);
  return std::max(left, std::chrono::milliseconds{0});
}

std::string_view KeyDecoder::front() const { return std::string_view(pending_).substr(head_); }

KeyDecoder::Step KeyDecoder::decodeFront(bool timedOut) const {
  const std::string_view bytes = front();
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (first == 0x1B) return decodeEscape(bytes, timedOut);
  if (first >= 0x80) return decodeUtf8(bytes, timedOut);
  if (first == erase_ || first == 8) return {Step::Kind::Key, 1, Key::character(8)};
  return {Step::Kind::Key, 1, Key::character(first)};
}

KeyDecoder::Step KeyDecoder::decodeEscape(std::string_view bytes, bool timedOut) const {
  const Step incomplete{timedOut ? Step::Kind::Drop : Step::Kind::Incomplete, bytes.size(), {}};
  if (bytes.size() == 1) return timedOut ? Step{Step::Kind::Key, 1, Key::character(27)} : incomplete;
  const char second = bytes[1];

  if (second == kEsc) {
    // A third Esc means the first one prefixes nothing: it is the Esc key.
    // Deciding it here keeps a long run of Esc bytes from nesting.
    if (bytes.size() > 2 && bytes[2] == kEsc) return {Step::Kind::Key, 1, Key::character(27)};
    // rxvt sends Alt with a named key as ESC before the key's own sequence.
    const Step inner = decodeEscape(bytes.substr(1), timedOut);
    if (inner.kind == Step::Kind::Incomplete) return inner;
    if (inner.kind == Step::Kind::Drop && inner.length > 1) return {Step::Kind::Drop, inner.length + 1, {}};
    if (inner.kind == Step::Kind::Key && inner.key.kind == Key::Kind::Named) {
      Key key = inner.key;
      key.mods |= mod::Alt;
      return {Step::Kind::Key, inner.length + 1, key};
    }
    return {Step::Kind::Key, 1, Key::character(27)};
  }

  if (second == 'O') return decodeSs3(bytes, timedOut);
  if (second == '[') return decodeCsi(bytes, timedOut);
  if (startsString(second)) return decodeString(bytes, timedOut);

  if (second >= 0x20 && second <= 0x7E) {
    // Alt with a printable key. Only letters, digits, minus and equals make
    // a key of their own; Alt with anything else gives nothing.
    return isAltCharacter(second) ? Step{Step::Kind::Key, 2, Key::alt(static_cast<std::uint8_t>(second))}
                                  : Step{Step::Kind::Drop, 2, {}};
  }
  // Esc followed by a control byte or a non-ASCII character: two keys typed quickly.
  return {Step::Kind::Key, 1, Key::character(27)};
}

// ESC O and one letter: keys in application mode.
KeyDecoder::Step KeyDecoder::decodeSs3(std::string_view bytes, bool timedOut) {
  std::size_t at = 2;
  // xterm puts the modifiers between: ESC O 5 A.
  while (at < bytes.size() && at < kMostSequenceBytes && isParameterByte(static_cast<std::uint8_t>(bytes[at]))) ++at;
  if (at == bytes.size()) {
    if (at == 2 && timedOut) return {Step::Kind::Key, 2, Key::alt('O')};
    return {timedOut ? Step::Kind::Drop : Step::Kind::Incomplete, bytes.size(), {}};
  }
  const auto final = static_cast<std::uint8_t>(bytes[at]);
  if (!isFinalByte(final)) {
    // ESC O and then something that is no sequence: Alt-O typed.
    if (at == 2) return {Step::Kind::Key, 2, Key::alt('O')};
    return {Step::Kind::Drop, at, {}};  // a broken sequence: drop it, keep the byte that broke it
  }
  const Step drop{Step::Kind::Drop, at + 1, {}};
  const auto params = numbers(bytes.substr(2, at - 2));
  if (!params) return drop;
  if (const LetterKey* key = findLetter(kSs3Letters, static_cast<char>(final)))
    return {Step::Kind::Key, at + 1, Key::named(key->name, key->mods | modifiersFromParameter(params->back()))};
  if (final == 'M') return {Step::Kind::Key, at + 1, Key::character(13)};  // keypad Enter
  return drop;
}

// ESC [, parameters, intermediates, a final byte. The keys are looked up by
// their final byte and numbers; every other sequence is dropped whole, as
// are the mouse and focus reports and the replies to a terminal's queries.
KeyDecoder::Step KeyDecoder::decodeCsi(std::string_view bytes, bool timedOut) {
  const Step incomplete{timedOut ? Step::Kind::Drop : Step::Kind::Incomplete, bytes.size(), {}};
  if (bytes.size() > 2 && bytes[2] == '[') {
    // The Linux console's F1-F5: ESC [ [ letter.
    if (bytes.size() == 3) return incomplete;
    const LetterKey* key = findLetter(kLinuxFunctionKeys, bytes[3]);
    return key ? Step{Step::Kind::Key, 4, Key::named(key->name, key->mods)} : Step{Step::Kind::Drop, 4, {}};
  }
  auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  std::size_t at = 2;
  while (at < bytes.size() && isParameterByte(byteAt(at))) ++at;
  const std::size_t parametersEnd = at;
  const auto params = numbers(bytes.substr(2, parametersEnd - 2));
  // rxvt ends its number keys with '$' for Shift, which is an intermediate
  // byte to everyone else: a single known number right before it is the key.
  const bool rxvtShiftKey = at < bytes.size() && bytes[at] == '$' && params && params->size() == 1 &&
                            findNumber((*params)[0]) != nullptr;
  if (!rxvtShiftKey)
    while (at < bytes.size() && isIntermediateByte(byteAt(at))) ++at;
  if (at >= kMostSequenceBytes) return {Step::Kind::Drop, at, {}};
  if (at == bytes.size()) return incomplete;
  const auto final = byteAt(at);
  if (!rxvtShiftKey && !isFinalByte(final)) return {Step::Kind::Drop, at, {}};  // broken: keep the byte that broke it
  const Step drop{Step::Kind::Drop, at + 1, {}};
  if (at == 2 && final == 'M') {
    // An X10 mouse report: three bytes of button and position follow.
    return bytes.size() >= 6 ? Step{Step::Kind::Drop, 6, {}} : incomplete;
  }
  if (!params || at != parametersEnd) return drop;  // private, or with intermediates
  const int modifier = params->size() >= 2 ? (*params)[1] : 1;

  if (const LetterKey* key = findLetter(kCsiLetters, static_cast<char>(final)))
    return {Step::Kind::Key, at + 1, Key::named(key->name, key->mods | modifiersFromParameter(modifier))};
  auto finalIt = std::find_if(kNumberFinals.begin(), kNumberFinals.end(),
                              [&](const FinalModifier& f) { return f.final == static_cast<char>(final); });
  if (finalIt == kNumberFinals.end()) return drop;
  const NumberKey* number = findNumber((*params)[0]);
  if (number == nullptr) return drop;
  return {Step::Kind::Key, at + 1, Key::named(number->name, number->mods | finalIt->mods | modifiersFromParameter(modifier))};
}

// A string (OSC, DCS, APC, PM, SOS) is dropped up to its end: BEL, ST
// (ESC \\), CAN or SUB, which cancel it, or an Esc that starts something new.
KeyDecoder::Step KeyDecoder::decodeString(std::string_view bytes, bool timedOut) {
  for (std::size_t at = 2; at < bytes.size(); ++at) {
    if (at >= kMostStringBytes) return {Step::Kind::Drop, at, {}};
    const char c = bytes[at];
    if (c == '\a' || c == '\x18' || c == '\x1a') return {Step::Kind::Drop, at + 1, {}};
    if (c != kEsc) continue;
    if (at + 1 == bytes.size()) break;  // ESC: wait for the byte after it
    return bytes[at + 1] == '\\' ? Step{Step::Kind::Drop, at + 2, {}} : Step{Step::Kind::Drop, at, {}};
  }
  if (!timedOut) return {Step::Kind::Incomplete, 0, {}};
  // Alt with P or X typed alone, with nothing after it.
  if (bytes.size() == 2 && isAltCharacter(bytes[1])) return {Step::Kind::Key, 2, Key::alt(static_cast<std::uint8_t>(bytes[1]))};
  return {Step::Kind::Drop, bytes.size(), {}};
}

KeyDecoder::Step KeyDecoder::decodeUtf8(std::string_view bytes, bool timedOut) {
  const std::size_t length = cp437::utf8Length(static_cast<std::uint8_t>(bytes[0]));
  if (length == 0) return {Step::Kind::Key, 1, Key::unmappable()};
  const std::size_t present = std::min(length, bytes.size());
  for (std::size_t i = 1; i < present; ++i)
    if (!isContinuation(bytes[i])) return {Step::Kind::Key, i, Key::unmappable()};
  if (present < length)
    return timedOut ? Step{Step::Kind::Key, present, Key::unmappable()} : Step{Step::Kind::Incomplete, 0, {}};
  const auto decoded = cp437::decodeUtf8(bytes.substr(0, length));
  if (!decoded) return {Step::Kind::Key, length, Key::unmappable()};
  const auto code = cp437::typedCode(decoded->ch);
  if (!code) return {Step::Kind::Key, length, Key::unmappable()};
  return {Step::Kind::Key, length, Key::character(*code)};
}

}  // namespace quarnel
