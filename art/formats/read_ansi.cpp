// ANSI art: a stream of code page 437 glyphs and escape sequences, drawn on
// a grid of a fixed width that grows downward.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "art/formats/format_readers.h"
#include "art/formats/sauce_limits.h"
#include "art/picture/nearest_colour.h"
#include "art/picture/text_canvas.h"
#include "core/counted.h"

namespace quarnel {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kReturn = 0x0D;
constexpr std::uint8_t kTab = 0x09;
constexpr int kMaxParameters = 16;
constexpr int kParameterCeiling = 1 << 20;  // far past any grid, far from overflow

// The colours glyphs are written in, as the SGR codes set them.
struct Pen {
  std::uint8_t foreground = 7;  // PC colour 0-15: 8-15 from 90-97 or a bright colour taken to the nearest
  std::uint8_t background = 0;  // PC colour 0-15: 8-15 from 100-107 or a bright colour taken to the nearest
  bool bold = false;            // a bright foreground
  bool blink = false;           // attribute bit 7
  bool inverse = false;         // the foreground and background colours swapped, not their brightness

  std::uint8_t attribute() const {
    unsigned shownForeground = foreground & 7U;
    unsigned shownBackground = background & 7U;
    if (inverse) std::swap(shownForeground, shownBackground);
    const bool bright = bold || (foreground & 8) != 0;
    const bool bit7 = blink || (background & 8) != 0;
    return static_cast<std::uint8_t>(shownForeground | (bright ? 0x08U : 0U) | (shownBackground << 4) |
                                     (bit7 ? 0x80U : 0U));
  }
};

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

// A colour channel from a parameter: 0-255, larger values taken as 255.
std::uint8_t channel(int value) { return static_cast<std::uint8_t>(std::min(value, 255)); }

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
      if (byte == kEscape && at + 1 < end && at[1] == '[') {
        at = sequence(at + 2, end);
        continue;
      }
      ++at;
      switch (byte) {
        case kEndOfFileByte: return;
        // An escape byte that starts no sequence is dropped: ANSI cannot
        // carry glyph 27.
        case kEscape: ++loneEscapes_; break;
        case kLineFeed: canvas_.newLine(); break;
        case kReturn: break;
        case kTab:
          if (tabStops_)
            canvas_.nextTabStop();
          else
            put(byte);
          break;
        default: put(byte); break;
      }
    }
  }

  ArtFile finish() {
    ArtFile image;
    canvas_.moveInto(image);
    image.iceColours = iceEver_;
    if (nearestColours_ > 0)
      image.warnings.push_back(counted(nearestColours_, "colour code", "colour codes") +
                               " beyond the 16 PC colours taken to the nearest of them");
    if (skipped_ > 0)
      image.warnings.push_back(counted(skipped_, "escape sequence", "escape sequences") +
                               " unknown here skipped (the first: " + firstSkipped_ + ")");
    if (ignoredCodes_ > 0)
      image.warnings.push_back(counted(ignoredCodes_, "colour code", "colour codes") +
                               " with no meaning on the PC screen ignored (the first: " +
                               std::to_string(firstIgnoredCode_) + ")");
    if (loneEscapes_ > 0)
      image.warnings.push_back(counted(loneEscapes_, "escape byte that starts", "escape bytes that start") +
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
    switch (mode) {
      case 0: canvas_.eraseToEnd(attribute_); break;
      case 1: canvas_.eraseToCursor(attribute_); break;
      case 2: canvas_.eraseRow(attribute_); break;
      default: break;
    }
  }

  // CSI m: each code in turn changes the pen; none at all resets it.
  void selectGraphics(const Sequence& seq) {
    Pen pen = seq.count == 0 ? Pen{} : pen_;
    for (int i = 0; i < seq.count; ++i) {
      const int code = seq.parameters[i];
      switch (code) {
        case 0: pen = Pen{}; break;
        case 1: pen.bold = true; break;
        case 22: pen.bold = false; break;
        case 5:
        case 6: pen.blink = true; break;
        case 25: pen.blink = false; break;
        case 7: pen.inverse = true; break;
        case 27: pen.inverse = false; break;
        case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37:
          pen.foreground = kAnsiToPc[static_cast<std::size_t>(code - 30)];
          break;
        case 90: case 91: case 92: case 93: case 94: case 95: case 96: case 97:
          pen.foreground = static_cast<std::uint8_t>(kAnsiToPc[static_cast<std::size_t>(code - 90)] | 8);
          break;
        case 39: pen.foreground = Pen{}.foreground; break;
        case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47:
          pen.background = kAnsiToPc[static_cast<std::size_t>(code - 40)];
          break;
        case 100: case 101: case 102: case 103: case 104: case 105: case 106: case 107:
          pen.background = static_cast<std::uint8_t>(kAnsiToPc[static_cast<std::size_t>(code - 100)] | 8);
          break;
        case 49: pen.background = Pen{}.background; break;
        case 38:
        case 48: i = extendedColour(seq, i, code == 38, pen); break;
        default:
          if (ignoredCodes_++ == 0) firstIgnoredCode_ = code;
          break;
      }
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
      pen = withColour(pen, {channel(seq.raw(index + 2)), channel(seq.raw(index + 3)), channel(seq.raw(index + 4))},
                       foreground, false);
      return index + 4;
    }
    if (ignoredCodes_++ == 0) firstIgnoredCode_ = foreground ? 38 : 48;
    return seq.count;
  }

  // CSI 0;R;G;B t sets the background, CSI 1;R;G;B t the foreground.
  bool trueColour(const Sequence& seq) {
    if (seq.count != 4 || seq.raw(0) > 1) return false;
    usePen(withColour(pen_, {channel(seq.raw(1)), channel(seq.raw(2)), channel(seq.raw(3))}, seq.raw(0) == 1, false));
    return true;
  }

  // `pen` with a colour off the PC palette taken to the nearest PC colour;
  // a background only takes the bright ones in iCE colours, where they do
  // not blink.
  Pen withColour(Pen pen, Rgb colour, bool foreground, bool exactCode) {
    const NearestColour nearest = nearestPcColour(colour, foreground || iceOn_ ? 16 : 8);
    if (!nearest.onPalette && !exactCode) ++nearestColours_;
    (foreground ? pen.foreground : pen.background) = nearest.number;
    return pen;
  }

  void usePen(Pen pen) {
    pen_ = pen;
    attribute_ = pen.attribute();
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
  Pen pen_;
  std::uint8_t attribute_ = Pen{}.attribute();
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
  AnsiReader reader(textWidth(split.sauce, options.width), split.sauce && split.sauce->iceColours(), options.tabStops,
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
