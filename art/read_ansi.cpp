// ANSI art: a stream of code page 437 glyphs and escape sequences, drawn on
// a grid of a fixed width that grows downward.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "art/art_readers.h"
#include "art/pc_colours.h"
#include "art/text_canvas.h"

namespace quarnel {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kEndOfFile = 0x1A;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kReturn = 0x0D;
constexpr std::uint8_t kTab = 0x09;
constexpr int kTabWidth = 8;
constexpr int kMaxParameters = 16;
constexpr int kParameterCeiling = 1 << 20;  // far past any grid, far from overflow

// The colours glyphs are written in, as the SGR codes set them.
struct Pen {
  std::uint8_t foreground = 7;  // PC colour 0-7
  std::uint8_t background = 0;  // PC colour 0-7
  bool bold = false;            // foreground bit 3
  bool brightForeground = false;  // 90-97 or a bright colour taken to the nearest
  bool blink = false;           // attribute bit 7
  bool brightBackground = false;  // 100-107 or a bright colour: attribute bit 7
  bool inverse = false;

  std::uint8_t attribute() const {
    std::uint8_t shownForeground = foreground;
    std::uint8_t shownBackground = background;
    if (inverse) std::swap(shownForeground, shownBackground);
    const bool bright = bold || brightForeground;
    const bool bit7 = blink || brightBackground;
    return static_cast<std::uint8_t>(shownForeground | (bright ? 0x08 : 0) | (shownBackground << 4) |
                                     (bit7 ? 0x80 : 0));
  }
};

// One CSI sequence as read: ESC [, an optional private marker, numbers
// separated by ';', intermediate bytes, and the final byte.
struct Sequence {
  char marker = 0;
  // Only the first `count` are set: clearing them all for every sequence
  // would cost the reader a good part of its speed.
  std::array<int, kMaxParameters> parameters;
  int count = 0;  // parameters given, an empty one counting as 0
  bool intermediates = false;
  char final = 0;

  void add(int value) {
    if (count < kMaxParameters) parameters[static_cast<std::size_t>(count++)] = value;
  }
  // Parameter `index`, or `fallback` when it is missing or 0.
  int at(int index, int fallback) const {
    const int value = raw(index);
    return value > 0 ? value : fallback;
  }
  int raw(int index) const { return index < count ? parameters[static_cast<std::size_t>(index)] : 0; }
};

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
      switch (byte) {
        case kEndOfFile: return;
        case kLineFeed: canvas_.newLine(); break;
        case kReturn: break;
        case kEscape:
          if (at + 1 < end && at[1] == '[') {
            at = sequence(at + 2, end);
            continue;
          }
          // An escape byte that starts no sequence is dropped: ANSI cannot
          // carry glyph 27.
          ++loneEscapes_;
          break;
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

  ArtImage finish() {
    ArtImage image;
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
    if (at < end && *at >= 0x3C && *at <= 0x3F) seq.marker = static_cast<char>(*at++);
    // Parameters: numbers, each ended by ';' (or ':') or by what follows;
    // an empty one counts as 0.
    bool afterNumber = false;
    while (at < end) {
      std::uint8_t byte = *at;
      if (byte >= '0' && byte <= '9') {
        int value = 0;
        do {
          value = std::min(value * 10 + (byte - '0'), kParameterCeiling);
          if (++at == end) break;
          byte = *at;
        } while (byte >= '0' && byte <= '9');
        seq.add(value);
        afterNumber = true;
      } else if (byte == ';' || byte == ':') {
        if (!afterNumber) seq.add(0);
        afterNumber = false;
        ++at;
      } else {
        break;
      }
    }
    for (; at < end; ++at) {
      const std::uint8_t byte = *at;
      if (byte >= 0x20 && byte <= 0x2F) {
        seq.intermediates = true;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        seq.final = static_cast<char>(byte);
        ++at;
        break;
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
    if (seq.marker == '?' && !seq.intermediates && (seq.final == 'h' || seq.final == 'l')) {
      const bool on = seq.final == 'h';
      bool known = seq.count > 0;
      for (int i = 0; i < seq.count; ++i) {
        switch (seq.raw(i)) {
          case 33:
            iceOn_ = on;
            iceEver_ = iceEver_ || on;
            break;
          case 7:   // wrap: always immediate here
          case 25:  // the cursor's visibility
            break;
          default: known = false; break;
        }
      }
      return known;
    }
    if (seq.marker != 0 || seq.intermediates) return false;
    const int n = seq.at(0, 1);
    switch (seq.final) {
      case 'm': selectGraphics(seq); return true;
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
      default: return false;
    }
  }

  // CSI K: 0 from the cursor to the end of the row, 1 from its start to the
  // cursor, 2 the whole row; blanks in the pen's colours.
  void eraseInRow(int mode) {
    if (mode > 2) return;
    const int first = mode == 0 ? canvas_.column() : 0;
    const int last = mode == 1 ? canvas_.column() : canvas_.width() - 1;
    for (int column = first; column <= last; ++column) canvas_.set(column, ArtCell{' ', attribute_});
  }

  void selectGraphics(const Sequence& seq) {
    if (seq.count == 0) pen_ = Pen{};
    for (int i = 0; i < seq.count; ++i) {
      const int code = seq.raw(i);
      if (code >= 30 && code <= 37) {
        pen_.foreground = kAnsiToPc[static_cast<std::size_t>(code - 30)];
        pen_.brightForeground = false;
      } else if (code >= 40 && code <= 47) {
        pen_.background = kAnsiToPc[static_cast<std::size_t>(code - 40)];
        pen_.brightBackground = false;
      } else if (code >= 90 && code <= 97) {
        pen_.foreground = kAnsiToPc[static_cast<std::size_t>(code - 90)];
        pen_.brightForeground = true;
      } else if (code >= 100 && code <= 107) {
        pen_.background = kAnsiToPc[static_cast<std::size_t>(code - 100)];
        pen_.brightBackground = true;
      } else if (code == 38 || code == 48) {
        i = extendedColour(seq, i, code == 38);
      } else {
        switch (code) {
          case 0: pen_ = Pen{}; break;
          case 1: pen_.bold = true; break;
          case 22: pen_.bold = false; break;
          case 5:
          case 6: pen_.blink = true; break;
          case 25: pen_.blink = false; break;
          case 7: pen_.inverse = true; break;
          case 27: pen_.inverse = false; break;
          case 39:
            pen_.foreground = 7;
            pen_.brightForeground = false;
            break;
          case 49:
            pen_.background = 0;
            pen_.brightBackground = false;
            break;
          default:
            if (ignoredCodes_++ == 0) firstIgnoredCode_ = code;
            break;
        }
      }
    }
    attribute_ = pen_.attribute();
  }

  // SGR 38/48 ;5;n or ;2;r;g;b starting at parameter `index`; returns the
  // index of the last parameter it used.
  int extendedColour(const Sequence& seq, int index, bool foreground) {
    const int kind = seq.raw(index + 1);
    if (kind == 5 && index + 2 < seq.count) {
      const int code = std::min(seq.raw(index + 2), 255);
      setColour(xtermColour(code), foreground, code < 16);
      return index + 2;
    }
    if (kind == 2 && index + 4 < seq.count) {
      setColour({std::min(seq.raw(index + 2), 255), std::min(seq.raw(index + 3), 255),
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
    setColour({std::min(seq.raw(1), 255), std::min(seq.raw(2), 255), std::min(seq.raw(3), 255)}, seq.raw(0) == 1,
              false);
    attribute_ = pen_.attribute();
    return true;
  }

  // A colour off the PC palette becomes the nearest PC colour; a background
  // only takes the bright ones in iCE colours, where they do not blink.
  void setColour(Rgb colour, bool foreground, bool exactCode) {
    const NearestColour nearest = nearestPcColour(colour, foreground || iceOn_ ? 16 : 8);
    if (!nearest.onPalette && !exactCode) ++nearestColours_;
    const auto dark = static_cast<std::uint8_t>(nearest.number & 7);
    const bool bright = (nearest.number & 8) != 0;
    if (foreground) {
      pen_.foreground = dark;
      pen_.brightForeground = bright;
    } else {
      pen_.background = dark;
      pen_.brightBackground = bright;
    }
  }

  struct Place {
    std::int64_t row = 0;
    int column = 0;
  };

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

ArtImage readAnsi(std::span<const std::uint8_t> file, const ReadOptions& options) {
  const SauceSplit split = splitSauce(file);
  AnsiReader reader(textWidth(split.sauce, options), split.sauce && split.sauce->iceColours(), options.tabStops,
                    static_cast<std::int64_t>(split.content.size()));
  reader.read(split.content);
  ArtImage image = reader.finish();
  image.format = ArtFormat::ansi;
  image.sauce = split.sauce;
  return image;
}

}  // namespace quarnel
