// Draws the shipped example files: the intro screen INTRO.SCR and a few
// board pictures. Run it from the repository root to write them anew into
// examples/; the files are committed, so a normal build never needs it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// One picture of the colour text screen, drawn cell by cell.
class Picture {
 public:
  explicit Picture(std::uint8_t attribute) : cells_(kColumns * kRows * 2) { fill(0, 0, kColumns, kRows, 32, attribute); }

  void put(int x, int y, std::uint8_t glyph, std::uint8_t attribute) {
    if (x < 0 || y < 0 || x >= kColumns || y >= kRows) return;
    cells_[static_cast<std::size_t>((y * kColumns + x) * 2)] = glyph;
    cells_[static_cast<std::size_t>((y * kColumns + x) * 2 + 1)] = attribute;
  }
  void fill(int x, int y, int width, int height, std::uint8_t glyph, std::uint8_t attribute) {
    for (int row = y; row < y + height; ++row)
      for (int column = x; column < x + width; ++column) put(column, row, glyph, attribute);
  }
  void text(int x, int y, std::string_view bytes, std::uint8_t attribute) {
    for (char c : bytes) put(x++, y, static_cast<std::uint8_t>(c), attribute);
  }
  void centred(int y, std::string_view bytes, std::uint8_t attribute) {
    text((kColumns - static_cast<int>(bytes.size())) / 2, y, bytes, attribute);
  }
  void box(int x, int y, int width, int height, std::uint8_t attribute) {
    fill(x + 1, y, width - 2, 1, 205, attribute);
    fill(x + 1, y + height - 1, width - 2, 1, 205, attribute);
    fill(x, y + 1, 1, height - 2, 186, attribute);
    fill(x + width - 1, y + 1, 1, height - 2, 186, attribute);
    put(x, y, 201, attribute);
    put(x + width - 1, y, 187, attribute);
    put(x, y + height - 1, 200, attribute);
    put(x + width - 1, y + height - 1, 188, attribute);
  }

  // A whole-screen image: marker, segment 0xB800, offset 0, length 4000.
  void save(const std::string& path) const {
    static constexpr unsigned char header[7] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(cells_.data()), static_cast<std::streamsize>(cells_.size()));
    if (!out) {
      std::cerr << "cannot write " << path << "\n";
      std::exit(1);
    }
  }

 private:
  std::vector<std::uint8_t> cells_;
};

void drawIntro(const std::string& dir) {
  Picture p(0x17);
  p.box(8, 2, 64, 21, 0x1B);
  p.centred(4, "Q U A R N E L", 0x1F);
  p.centred(5, "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD", 0x1E);
  p.centred(7, "turns a picture of the colour text screen into a board", 0x17);
  p.text(14, 10, "1.", 0x1E), p.text(18, 10, "Choose a screen image (.bsv) from the list.", 0x17);
  p.text(14, 12, "2.", 0x1E), p.text(18, 12, "Look at the picture, then name the board.", 0x17);
  p.text(14, 14, "3.", 0x1E), p.text(18, 14, "The board file (.brd) is written beside it.", 0x17);
  p.text(14, 17, "\x02", 0x1E), p.text(16, 17, "marks where the player starts; the left 60", 0x17);
  p.text(16, 18, "columns of the picture become the board.", 0x17);
  p.centred(21, "Press any key to go on", 0x9F);  // blinking white
  p.save(dir + "/INTRO.SCR");
}

// A cave of solid rock with gems, ammunition and a short message.
void drawCave(const std::string& dir) {
  Picture p(0x07);
  p.fill(0, 0, 60, 25, 219, 0x06);        // brown rock everywhere
  p.fill(3, 2, 20, 8, 32, 0x07);          // first chamber
  p.fill(22, 5, 18, 3, 32, 0x07);         // a tunnel
  p.fill(38, 3, 19, 17, 32, 0x07);        // the great hall
  p.fill(8, 9, 4, 12, 32, 0x07);          // a shaft down
  p.fill(8, 18, 30, 4, 32, 0x07);         // the lower passage
  p.fill(40, 6, 15, 1, 177, 0x08);        // loose gravel
  p.fill(40, 14, 15, 1, 178, 0x07);       // a ledge
  for (int i = 0; i < 6; ++i) p.put(42 + i * 2, 10, 4, static_cast<std::uint8_t>(0x09 + i));  // gems
  p.put(5, 4, 132, 0x03), p.put(6, 4, 132, 0x03);                                             // ammunition
  p.put(15, 19, 157, 0x06);                                                                    // a torch
  p.put(50, 17, 12, 0x0C);                                                                     // a key
  p.put(30, 19, 234, 0x0C), p.put(33, 20, 234, 0x0C);                                         // creatures
  p.text(41, 4, "THE CAVE", 0x1F);                                                             // a text element
  p.put(5, 7, 2, 0x1F);                                                                        // the player
  // The right-hand 20 columns are never read: a legend for whoever draws.
  p.text(62, 1, "cave.bsv", 0x0F);
  p.text(62, 3, "\xDB rock", 0x06), p.text(62, 4, "\x04 gems", 0x0B), p.text(62, 5, "\x84 ammo", 0x03);
  p.text(62, 6, "\x9D torch", 0x06), p.text(62, 7, "\x0C key", 0x0C), p.text(62, 8, "\xEA creature", 0x0C);
  p.text(62, 9, "\x02 player", 0x1F);
  p.save(dir + "/cave.bsv");
}

// A garden of grass with a pond, hedges and a path.
void drawGarden(const std::string& dir) {
  Picture p(0x07);
  p.fill(0, 0, 60, 25, 176, 0x20);        // grass: light shade on green
  p.box(0, 0, 60, 25, 0x0E);              // the garden wall
  p.fill(36, 12, 16, 7, 178, 0x19);       // the pond
  p.fill(6, 4, 20, 1, 177, 0x02);         // a hedge
  p.fill(6, 9, 20, 1, 177, 0x02);
  p.fill(1, 20, 58, 1, 250, 0x06);        // the path
  for (int i = 0; i < 5; ++i) p.put(10 + i * 4, 6, 5, 0x2A);  // trees
  p.put(44, 8, 24, 0x2F);                 // a signpost (text element)
  p.text(38, 10, "POND", 0x1F);
  p.put(30, 20, 2, 0x1F);                 // the player, on the path
  p.text(62, 1, "garden.bsv", 0x0F);
  p.text(62, 3, "\xB0 grass", 0x2A), p.text(62, 4, "\xB2 water", 0x19), p.text(62, 5, "\xB1 hedge", 0x02);
  p.save(dir + "/garden.bsv");
}

// Coloured text on every background, which the board keeps as text, and a
// long empty floor, which codes into a few long runs.
void drawSigns(const std::string& dir) {
  Picture p(0x07);
  p.box(0, 0, 60, 25, 0x0F);
  static constexpr std::string_view kSigns[] = {" WELCOME ", " THE BLUE ROOM ", " GARDEN -> ", " WATER ",
                                                " DANGER ", " MAGIC ", " THE WORKSHOP "};
  for (int i = 0; i < 7; ++i)
    p.text(4 + (i % 2) * 26, 3 + i * 2, kSigns[i], static_cast<std::uint8_t>(((i + 1) << 4) | 0x0F));
  p.fill(2, 18, 56, 1, 205, 0x0E);  // a line of double walls
  p.fill(2, 19, 56, 1, 186, 0x0E);
  p.put(29, 21, 2, 0x1F);           // the player
  p.text(62, 1, "signs.bsv", 0x0F);
  p.text(62, 3, "coloured text", 0x07), p.text(62, 4, "becomes text", 0x07), p.text(62, 5, "on the board", 0x07);
  p.save(dir + "/signs.bsv");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "examples";
  drawIntro(dir);
  drawCave(dir);
  drawGarden(dir);
  drawSigns(dir);
  std::printf("wrote INTRO.SCR, cave.bsv, garden.bsv and signs.bsv into %s\n", dir.c_str());
  return 0;
}
