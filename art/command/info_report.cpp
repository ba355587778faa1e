// The info report: one block of indented lines for each file.
#include "art/command/info_report.h"

#include "art/command/board_info.h"
#include "art/command/printable_text.h"
#include "art/command/windowed_art.h"
#include "art/formats/format_table.h"
#include "screen/cp437.h"

namespace quarnel {
namespace {

// Built up piece by piece: GCC 12 warns falsely of "\"" + text at -O3.
std::string quoted(const std::string& cp437Text) {
  // The conversion to UTF-8 comes before the escaping, since printableText escapes each byte that
  // is not valid UTF-8: the code page 437 byte 0x84 would otherwise show as \x84 and not as its
  // letter.
  std::string text = "\"";
  text += printableText(cp437::bytesToUtf8Name(cp437Text));
  text += '"';
  return text;
}

// The value goes in as it is, so text that comes from a file must be escaped by the caller: a line
// break in it would split the field in two.
void addField(std::string& out, const char* name, const std::string& value) {
  out += "  ";
  out += name;
  out += ": ";
  out += value;
  out += '\n';
}

std::string sauceFlags(const Sauce& sauce) {
  static constexpr const char* kSpacing[] = {"unset", "8 pixels", "9 pixels", "invalid"};
  static constexpr const char* kAspect[] = {"unset", "legacy stretch", "square pixels", "invalid"};
  // The mask 3 keeps both indexes within the four entries, whatever the flags hold. Flags of 19
  // give (19 >> 1) & 3 = 1, "8 pixels", and (19 >> 3) & 3 = 2, "square pixels". The raw number
  // goes first, so bits not spelled out here can still be read from it.
  return std::to_string(sauce.flags) + " (iCE colours " + (sauce.iceColours() ? "on" : "off") + ", letter spacing " +
         kSpacing[(sauce.flags >> 1) & 3] + ", aspect ratio " + kAspect[(sauce.flags >> 3) & 3] + ")";
}

void addSauce(std::string& out, const Sauce& sauce) {
  addField(out, "SAUCE title", quoted(sauce.title));
  addField(out, "SAUCE author", quoted(sauce.author));
  addField(out, "SAUCE group", quoted(sauce.group));
  addField(out, "SAUCE date", quoted(sauce.date));
  addField(out, "SAUCE file size", std::to_string(sauce.fileSize));
  addField(out, "SAUCE data type", std::to_string(sauce.dataType) + ", file type " + std::to_string(sauce.fileType));
  addField(out, "SAUCE TInfo1-4", std::to_string(sauce.tInfo[0]) + " " + std::to_string(sauce.tInfo[1]) + " " +
                                      std::to_string(sauce.tInfo[2]) + " " + std::to_string(sauce.tInfo[3]));
  addField(out, "SAUCE flags", sauceFlags(sauce));
  addField(out, "SAUCE font", quoted(sauce.fontName));
  addField(out, "SAUCE comments", std::to_string(sauce.comments.size()));
  // Two spaces deeper than a field, so the comments read as belonging to the count above them;
  // with a count of 0 nothing follows.
  for (const std::string& comment : sauce.comments) out += "    " + quoted(comment) + "\n";
}

std::string windowField(const InfoWindow& window) {
  std::string field = windowPlaceOptions(window.taken);
  // Returns before the comparison below: a window taken by --window auto needs no hint about what
  // that option would take.
  if (window.automatic) return field + " (--window auto: the one with the most drawn cells)";
  // A different row or column alone is enough for the hint. With both equal the field stays bare,
  // as the option would change nothing.
  if (window.busiest.row != window.taken.row || window.busiest.column != window.taken.column)
    field += " (--window auto takes " + windowPlaceOptions(window.busiest) + ", the one with the most drawn cells)";
  return field;
}

}  // namespace

std::string infoText(const std::string& file, const ArtFile& image, const InfoWindow& window,
                     const std::vector<std::string>& losses) {
  // The path is escaped but not passed through quoted(), which would read its bytes as code page
  // 437.
  std::string out = printableText(file) + ":\n";
  addField(out, "format", std::string(formatName(image.format)));
  addField(out, "size", std::to_string(image.width) + " x " + std::to_string(image.height) + " cells");
  addField(out, "iCE colours", image.iceColours ? "yes (bit 7 is a bright background)" : "no (bit 7 blinks)");
  if (image.encoding)
    addField(out, "encoding", *image.encoding == TextEncoding::utf8 ? "utf-8 (each character to its code page 437 glyph)"
                                                                   : "cp437 (a glyph a byte)");
  addField(out, "window", windowField(window));
  if (image.sauce) {
    addSauce(out, *image.sauce);
  } else {
    addField(out, "SAUCE", "none");
  }
  // Added without addField, so these lines must bring their own indentation and line ends.
  if (image.board) out += boardInfoLines(*image.board);
  if (losses.empty()) {
    addField(out, "an import loses", "nothing");
  } else {
    out += "  an import loses:\n";
    // Losses are finished messages, so they are escaped only, not converted from code page 437.
    for (const std::string& loss : losses) out += "    " + printableText(loss) + "\n";
  }
  return out;
}

}  // namespace quarnel
