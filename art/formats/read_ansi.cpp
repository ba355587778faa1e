// ANSI art: a stream of code page 437 glyphs and escape sequences, drawn on
// a grid of a fixed width that grows downward.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "art/formats/readers.h"
#include "art/formats/sauce_limits.h"
#include "art/picture/nearest_colour.h"
#include "art/picture/text_canvas.h"

namespace quarnel {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kReturn = 0x0D;
constexpr std::uint8_t kTab = 0x09;
constexpr int kTabWidth = 8;
constexpr int kMaxParameters = 16;
constexpr int kParameterCeiling = 1 << 20;  // far past any grid, far from overflow

// The colours glyphs are written in, as the SGR codes set them: bits of
// one word, so that each plain SGR code is a mask of bits it keeps and the
// bits it sets, with no branch on which code it is.
using Pen = std::uint16_t;
constexpr Pen kForeground = 0x0007;        // PC colour 0-7
constexpr Pen kBrightForeground = 0x0008;  // 90-97 or a bright colour taken to the nearest
constexpr Pen kBackground = 0x0070;        // PC colour 0-7, shifted by 4
constexpr Pen kBrightBackground = 0x0080;  // 100-107 or a bright colour: attribute bit 7
constexpr Pen kBold = 0x0100;              // foreground bit 3
constexpr Pen kBlink = 0x0200;             // attribute bit 7
constexpr Pen kInverse = 0x0400;
constexpr Pen kDefaultPen = 7;  // light grey on black
// A PC colour 0-15 is the foreground bits with the bright one above them,
// or the background's the same shifted by 4.
constexpr int kBackgroundShift = 4;

constexpr int kPenStates = 0x0800;  // every combination of the bits above

constexpr std::uint8_t attributeOf(Pen pen) {
  unsigned shownForeground = pen & kForeground;
  unsigned shownBackground = (pen & kBackground) >> kBackgroundShift;
  if ((pen & kInverse) != 0) std::swap(shownForeground, shownBackground);
  const bool bright = (pen & (kBold | kBrightForeground)) != 0;
  const bool bit7 = (pen & (kBlink | kBrightBackground)) != 0;
  return static_cast<std::uint8_t>(shownForeground | (bright ? 0x08U : 0U) | (shownBackground << 4) |
                                   (bit7 ? 0x80U : 0U));
}

// The attribute of every pen, looked up once per SGR sequence.
constexpr std::array<std::uint8_t, kPenStates> kPenAttributes = [] {
  std::array<std::uint8_t, kPenStates> attributes{};
  for (std::size_t pen = 0; pen < attributes.size(); ++pen) attributes[pen] = attributeOf(static_cast<Pen>(pen));
  return attributes;
}();

// What an SGR code does: a plain one changes the pen, pen = (pen & keep)
// | set; 38 and 48 take the colour from the parameters after them; the
// rest mean nothing on the PC screen.
enum class SgrKind : std::uint8_t { unknown, plain, extended };
struct SgrCode {
  Pen keep = 0xFFFF;
  Pen set = 0;
  SgrKind kind = SgrKind::unknown;
};
constexpr int kLastKnownSgrCode = 107;
constexpr std::size_t kSgrCodes = kLastKnownSgrCode + 2;  // the last entry stands for every code beyond

constexpr std::array<SgrCode, kSgrCodes> kSgrTable = [] {
  std::array<SgrCode, kSgrCodes> table{};
  const auto plain = [&](int code, Pen clear, Pen set) {
    table[static_cast<std::size_t>(code)] = {static_cast<Pen>(~clear), set, SgrKind::plain};
  };
  plain(0, 0xFFFF, kDefaultPen);
  plain(1, kBold, kBold);
  plain(22, kBold, 0);
  plain(5, kBlink, kBlink);
  plain(6, kBlink, kBlink);
  plain(25, kBlink, 0);
  plain(7, kInverse, kInverse);
  plain(27, kInverse, 0);
  const Pen foreground = kForeground | kBrightForeground;
  const Pen background = kBackground | kBrightBackground;
  for (int ansi = 0; ansi < 8; ++ansi) {
    const Pen pc = kAnsiToPc[static_cast<std::size_t>(ansi)];
    plain(30 + ansi, foreground, pc);
    plain(40 + ansi, background, static_cast<Pen>(pc << kBackgroundShift));
    plain(90 + ansi, foreground, static_cast<Pen>(pc | kBrightForeground));
    plain(100 + ansi, background, static_cast<Pen>((pc << kBackgroundShift) | kBrightBackground));
  }
  plain(39, foreground, kDefaultPen & kForeground);
  plain(49, background, 0);
  table[38].kind = SgrKind::extended;
  table[48].kind = SgrKind::extended;
  return table;
}();

// One CSI sequence as read: ESC [, an optional private marker, numbers
// separated by ';', intermediate bytes, and the final byte. Small enough
// to live in registers; the numbers stay in the reader.
struct Sequence {
  char marker = 0;
  bool intermediates = false;
  char final = 0;
  int count = 0;  // parameters given, an empty one counting as 0
  const int* parameters = nullptr;

  // Parameter `index`, or `fallback` when it is missing or 0.
  int at(int index, int fallback) const {
    const int value = raw(index);
    return value > 0 ? value : fallback;
  }
  int raw(int index) const { return index < count ? parameters[index] : 0; }
};

// ';' or ':', the two bytes that end a parameter.
constexpr bool isSeparator(std::uint8_t byte) { return (byte & 0xFE) == 0x3A; }

class AnsiReader {
 public:
  AnsiReader(int width, bool iceColours, bool tabStops, std::int64_t expectedCells)
      : canvas_(width, expectedCells), iceOn_(iceColours), iceEver_(iceColours), tabStops_(tabStops) {}

  void read(std::span<const std::uint8_t> text) {
    const std::uint8_t* at = text.data();
    const std::uint8_t* const end = at + text.size();
    while (at < end) {
      const std::uint8_t byte = *at;
      if (byte >= 0x20) {
        const std::uint8_t* const next = canvas_.putGlyphs(at, end, attribute_);
        if (!iceOn_ && (attribute_ & 0x80) != 0) blinkWithoutIce_ += next - at;
        at = next;
        continue;
      }
      // Escapes first: in art they are most of the control bytes.
      if (byte == kEscape) {
        if (at + 1 < end && at[1] == '[') {
          at = sequence(at + 2, end);
          continue;
        }
        // An escape byte that starts no sequence is dropped: ANSI cannot
        // carry glyph 27.
        ++loneEscapes_;
        ++at;
        continue;
      }
      switch (byte) {
        case kEndOfFileByte: return;
        case kLineFeed: canvas_.newLine(); break;
        case kReturn: break;
        case kTab:
          if (tabStops_)
            canvas_.moveTo(canvas_.row(), (canvas_.column() / kTabWidth + 1) * kTabWidth);
          else
            put(byte);
          break;
        default: put(byte); break;
      }
      ++at;
    }
  }

  ArtFile finish() {
    ArtFile image;
    canvas_.moveInto(image);
    image.iceColours = iceEver_;
    if (nearestColours_ > 0)
      image.warnings.push_back(std::to_string(nearestColours_) +
                               (nearestColours_ == 1 ? " colour code" : " colour codes") +
                               " beyond the 16 PC colours taken to the nearest of them");
    if (skipped_ > 0)
      image.warnings.push_back(std::to_string(skipped_) +
                               (skipped_ == 1 ? " escape sequence" : " escape sequences") +
                               " unknown here skipped (the first: " + firstSkipped_ + ")");
    if (ignoredCodes_ > 0)
      image.warnings.push_back(std::to_string(ignoredCodes_) +
                               (ignoredCodes_ == 1 ? " colour code" : " colour codes") +
                               " with no meaning on the PC screen ignored (the first: " +
                               std::to_string(firstIgnoredCode_) + ")");
    if (loneEscapes_ > 0)
      image.warnings.push_back(std::to_string(loneEscapes_) +
                               (loneEscapes_ == 1 ? " escape byte that starts" : " escape bytes that start") +
                               " no sequence dropped");
    if (iceEver_ && blinkWithoutIce_ > 0)
      image.warnings.push_back(std::to_string(blinkWithoutIce_) +
                               " blinking cells were written with iCE colours off; the picture is in iCE colours, "
                               "so they show bright backgrounds");
    return image;
  }

 private:
  void put(std::uint8_t glyph) {
    canvas_.put(glyph, attribute_);
    if (!iceOn_ && (attribute_ & 0x80) != 0) ++blinkWithoutIce_;
  }

  // Reads the sequence after ESC [ and carries it out; returns where the
  // text goes on. A byte that cannot be part of a sequence ends it unread.
  const std::uint8_t* sequence(const std::uint8_t* at, const std::uint8_t* end) {
    const std::uint8_t* const start = at - 2;
    Sequence seq;
    seq.parameters = parameters_.data();
    if (at < end && *at >= 0x3C && *at <= 0x3F) seq.marker = static_cast<char>(*at++);
    int count = 0;
    const auto add = [&](int value) {
      if (count < kMaxParameters) parameters_[static_cast<std::size_t>(count++)] = value;
    };
    // Parameters: numbers, each ended by ';' (or ':') or by what follows;
    // an empty one before a ';' counts as 0.
    while (at < end) {
      unsigned digit = *at - 0x30U;
      if (digit <= 9) {
        int value = static_cast<int>(digit);
        while (++at < end && (digit = *at - 0x30U) <= 9)
          value = std::min(value * 10 + static_cast<int>(digit), kParameterCeiling);
        add(value);
        if (at == end || !isSeparator(*at)) break;
      } else if (isSeparator(*at)) {
        add(0);
      } else {
        break;
      }
      ++at;
    }
    seq.count = count;
    // Then intermediate bytes (rare) and the final byte.
    for (; at < end; ++at) {
      const std::uint8_t byte = *at;
      if (byte >= 0x40 && byte <= 0x7E) {
        seq.final = static_cast<char>(byte);
        ++at;
        break;
      }
      if (byte >= 0x20 && byte <= 0x2F) {
        seq.intermediates = true;
      } else {
        skip(start, at);  // a glyph or control byte inside: the sequence is broken
        return at;
      }
    }
    if (seq.final == 0) {
      skip(start, at);  // the file ends inside the sequence
      return at;
    }
    if (!carryOut(seq)) skip(start, at);
    return at;
  }

  void skip(const std::uint8_t* start, const std::uint8_t* end) {
    if (skipped_++ > 0) return;
    firstSkipped_ = "ESC";
    for (const std::uint8_t* at = start + 1; at < end && at < start + 24; ++at) {
      firstSkipped_ += ' ';
      if (*at > 0x20 && *at < 0x7F)
        firstSkipped_ += static_cast<char>(*at);
      else
        firstSkipped_ += "0x" + std::string(1, "0123456789ABCDEF"[*at >> 4]) + "0123456789ABCDEF"[*at & 15];
    }
  }

  // Does what the sequence says; false for one that means nothing known.
  bool carryOut(const Sequence& seq) {
    if (seq.marker != 0 || seq.intermediates) return carryOutPrivate(seq);
    // Colours first: most sequences in art set them.
    if (seq.final == 'm') {
      selectGraphics(seq);
      return true;
    }
    const int n = seq.at(0, 1);
    switch (seq.final) {
      case 'A': canvas_.moveTo(canvas_.row() - n, canvas_.column()); return true;
      case 'B': canvas_.moveTo(canvas_.row() + n, canvas_.column()); return true;
      case 'C': canvas_.moveTo(canvas_.row(), std::int64_t{canvas_.column()} + n); return true;
      case 'D': canvas_.moveTo(canvas_.row(), canvas_.column() - n); return true;
      case 'H':
      case 'f': canvas_.moveTo(seq.at(0, 1) - 1, std::int64_t{seq.at(1, 1)} - 1); return true;
      case 's': saved_ = {canvas_.row(), canvas_.column()}; return true;
      case 'u': canvas_.moveTo(saved_.row, saved_.column); return true;
      case 'J':
        if (seq.raw(0) != 2) return false;
        canvas_.clear();
        return true;
      case 'K': eraseInRow(seq.raw(0)); return seq.raw(0) <= 2;
      case 't': return trueColour(seq);
      case 'h':
      case 'l': return true;  // modes (wrap, the screen mode): nothing in the cells changes
      default: return false;
    }
  }

  // CSI ? n h / l: the iCE colours switch; the other modes (wrap, the
  // cursor's visibility, ...) and CSI = n h / l change nothing here.
  bool carryOutPrivate(const Sequence& seq) {
    if (seq.intermediates || (seq.final != 'h' && seq.final != 'l')) return false;
    if (seq.marker == '=') return true;
    if (seq.marker != '?') return false;
    const bool on = seq.final == 'h';
    for (int i = 0; i < seq.count; ++i) {
      if (seq.raw(i) != 33) continue;  // wrap (always immediate here), the cursor's visibility, ...
      iceOn_ = on;
      iceEver_ = iceEver_ || on;
    }
    return seq.count > 0;
  }

  // CSI K: 0 from the cursor to the end of the row, 1 from its start to the
  // cursor, 2 the whole row; blanks in the pen's colours.
  void eraseInRow(int mode) {
    if (mode > 2) return;
    const int first = mode == 0 ? canvas_.column() : 0;
    const int last = mode == 1 ? canvas_.column() : canvas_.width() - 1;
    for (int column = first; column <= last; ++column) canvas_.set(column, ArtCell{' ', attribute_});
  }

  // The pen is worked on in a local: kept in the reader through the loop,
  // every code would wait for the one before it to reach memory and back.
  void selectGraphics(const Sequence& seq) {
    Pen pen = seq.count == 0 ? kDefaultPen : pen_;
    for (int i = 0; i < seq.count; ++i) {
      const int code = seq.parameters[i];
      const SgrCode& sgr = kSgrTable[std::min<std::size_t>(static_cast<std::size_t>(code), kSgrCodes - 1)];
      if (sgr.kind == SgrKind::plain)
        pen = static_cast<Pen>((pen & sgr.keep) | sgr.set);
      else if (sgr.kind == SgrKind::extended)
        i = extendedColour(seq, i, code == 38, pen);
      else if (ignoredCodes_++ == 0)
        firstIgnoredCode_ = code;
    }
    usePen(pen);
  }

  // SGR 38/48 ;5;n or ;2;r;g;b starting at parameter `index`, on `pen`;
  // returns the index of the last parameter it used.
  int extendedColour(const Sequence& seq, int index, bool foreground, Pen& pen) {
    const int kind = seq.raw(index + 1);
    if (kind == 5 && index + 2 < seq.count) {
      const int code = std::min(seq.raw(index + 2), 255);
      pen = withColour(pen, xtermColour(code), foreground, code < 16);
      return index + 2;
    }
    if (kind == 2 && index + 4 < seq.count) {
      pen = withColour(pen,
                       {std::min(seq.raw(index + 2), 255), std::min(seq.raw(index + 3), 255),
                        std::min(seq.raw(index + 4), 255)},
                       foreground, false);
      return index + 4;
    }
    if (ignoredCodes_++ == 0) firstIgnoredCode_ = foreground ? 38 : 48;
    return seq.count;
  }

  // CSI 0;R;G;B t sets the background, CSI 1;R;G;B t the foreground.
  bool trueColour(const Sequence& seq) {
    if (seq.count != 4 || seq.raw(0) > 1) return false;
    usePen(withColour(pen_, {std::min(seq.raw(1), 255), std::min(seq.raw(2), 255), std::min(seq.raw(3), 255)},
                      seq.raw(0) == 1, false));
    return true;
  }

  // `pen` with a colour off the PC palette taken to the nearest PC colour;
  // a background only takes the bright ones in iCE colours, where they do
  // not blink.
  Pen withColour(Pen pen, Rgb colour, bool foreground, bool exactCode) {
    const NearestColour nearest = nearestPcColour(colour, foreground || iceOn_ ? 16 : 8);
    if (!nearest.onPalette && !exactCode) ++nearestColours_;
    if (foreground) return static_cast<Pen>((pen & ~(kForeground | kBrightForeground)) | nearest.number);
    return static_cast<Pen>((pen & ~(kBackground | kBrightBackground)) | (nearest.number << kBackgroundShift));
  }

  void usePen(Pen pen) {
    pen_ = pen;
    attribute_ = kPenAttributes[pen];
  }

  struct Place {
    std::int64_t row = 0;
    int column = 0;
  };

  // Only the first `count` of a sequence are set: clearing them all for
  // every sequence would cost the reader a good part of its speed.
  std::array<int, kMaxParameters> parameters_;
  TextCanvas canvas_;
  Place saved_;
  Pen pen_ = kDefaultPen;
  std::uint8_t attribute_ = kPenAttributes[kDefaultPen];
  bool iceOn_;
  bool iceEver_;
  bool tabStops_;
  long nearestColours_ = 0;
  long skipped_ = 0;
  std::string firstSkipped_;
  long ignoredCodes_ = 0;
  int firstIgnoredCode_ = 0;
  long loneEscapes_ = 0;
  long blinkWithoutIce_ = 0;
};

}  // namespace

ArtFile readAnsi(std::span<const std::uint8_t> file, const ReadOptions& options) {
  const SauceSplit split = splitSauce(file);
  const GlyphText glyphs = glyphText(split.content, split.sauce, options.encoding);
  AnsiReader reader(textWidth(split.sauce, options), split.sauce && split.sauce->iceColours(), options.tabStops,
                    static_cast<std::int64_t>(glyphs.text().size()));
  reader.read(glyphs.text());
  ArtFile image = reader.finish();
  image.encoding = glyphs.encoding;
  for (std::string& warning : glyphs.warnings()) image.warnings.push_back(std::move(warning));
  image.format = ArtFormat::ansi;
  image.sauce = split.sauce;
  warnImpossibleSauce(image);
  return image;
}

}  // namespace quarnel
