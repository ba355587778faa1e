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

  if (second == '[' || second == 'O') {
    const bool ss3 = second == 'O';
    std::size_t at = 2;
    if (!ss3 && bytes.size() > 2 && bytes[2] == '[') {
      if (bytes.size() == 3) return incomplete;
      const LetterKey* key = findLetter(kLinuxFunctionKeys, bytes[3]);
      return key ? Step{Step::Kind::Key, 4, Key::named(key->name, key->mods)} : Step{Step::Kind::Drop, 4, {}};
    }
    // Parameter bytes, then one final byte. rxvt's '$' ends a sequence too.
    while (at < bytes.size()) {
      const auto c = static_cast<std::uint8_t>(bytes[at]);
      if (c >= 0x30 && c <= 0x3F) {
        ++at;
        continue;
      }
      if ((c >= 0x40 && c <= 0x7E) || c == '$') break;
      if (ss3 && at == 2) {
        // ESC O and then something that is no sequence: Alt-O typed.
        return {Step::Kind::Key, 2, Key::alt('O')};
      }
      return {Step::Kind::Drop, at, {}};  // a broken sequence: drop it, keep the byte that broke it
    }
    if (at == bytes.size()) {
      if (ss3 && at == 2 && timedOut) return {Step::Kind::Key, 2, Key::alt('O')};
      return incomplete;
    }
    const char final = bytes[at];
    const Step drop{Step::Kind::Drop, at + 1, {}};
    const auto params = numbers(bytes.substr(2, at - 2));
    if (!params) return drop;  // private or malformed parameters: not a key
    const int modifier = params->size() >= 2 ? (*params)[1] : (ss3 ? (*params)[0] : 1);

    if (const LetterKey* key = findLetter(ss3 ? std::span<const LetterKey>(kSs3Letters)
                                              : std::span<const LetterKey>(kCsiLetters),
                                          final)) {
      return {Step::Kind::Key, at + 1, Key::named(key->name, key->mods | modifiersFromParameter(modifier))};
    }
    if (ss3 && final == 'M') return {Step::Kind::Key, at + 1, Key::character(13)};  // keypad Enter
    if (ss3) return drop;

    auto finalIt = std::find_if(kNumberFinals.begin(), kNumberFinals.end(),
                                [&](const FinalModifier& f) { return f.final == final; });
    if (finalIt == kNumberFinals.end()) return drop;
    const int number = (*params)[0];
    auto numberIt = std::find_if(kCsiNumbers.begin(), kCsiNumbers.end(),
                                 [&](const NumberKey& k) { return k.number == number; });
    if (numberIt == kCsiNumbers.end()) return drop;
    return {Step::Kind::Key, at + 1,
            Key::named(numberIt->name, numberIt->mods | finalIt->mods | modifiersFromParameter(modifier))};
  }

  if (second >= 0x20 && second <= 0x7E) {
    // Alt with a printable key. Only letters, digits, minus and equals make
    // a key of their own; Alt with anything else gives nothing.
    return isAltCharacter(second) ? Step{Step::Kind::Key, 2, Key::alt(static_cast<std::uint8_t>(second))}
                                  : Step{Step::Kind::Drop, 2, {}};
  }
  // Esc followed by a control byte or a non-ASCII character: two keys typed quickly.
  return {Step::Kind::Key, 1, Key::character(27)};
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
