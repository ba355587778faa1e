// A program running on a pseudo-terminal whose output is fed into an
// independent terminal emulator, so tests read back what a person would see.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarnel::testing {

using namespace std::chrono_literals;

// Long enough never to matter on a loaded machine; only a failing test waits it out.
inline constexpr std::chrono::milliseconds kPtyTimeout = 10s;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One cell of the emulator's screen.
struct PtyCell {
  char32_t ch = U' ';      // the first character of the cell; U' ' for an empty cell
  Rgb fg, bg;              // the colours as RGB, whatever way they were set
  int fgIndex = -1;        // the palette index when set by index (30-37, 90-97, 38;5;n), else -1
  int bgIndex = -1;
  bool fgDefault = false;  // the terminal's own default colour, never set explicitly
  bool bgDefault = false;
  bool blink = false;
  bool bold = false;
};

enum class PtyCursorShape { Block, Underline, Bar };

struct PtyCursor {
  int row = 0;  // 0-based
  int column = 0;
  bool visible = true;
  PtyCursorShape shape = PtyCursorShape::Block;
  bool blinking = true;
};

struct PtyOptions {
  std::string program;                    // path of the executable
  std::vector<std::string> args;          // arguments after argv[0]
  std::filesystem::path workingDir;       // empty: the test's current directory
  // Variables set (or, with an empty value, removed) in the program's
  // environment. TERM defaults to "xterm-256color" and COLORTERM is removed
  // unless given here.
  std::vector<std::pair<std::string, std::string>> env;
  int rows = 25;
  int columns = 80;
};

// How the program ended, from waitpid().
struct PtyExit {
  bool exited = false;  // ended by exit(): `code` holds the exit code
  int code = 0;
  bool signalled = false;  // killed by a signal: `signal` holds it
  int signal = 0;
};

class PtyTerminal {
 public:
  // Starts the program on a new pseudo-terminal in the usual cooked mode,
  // as its controlling terminal and its standard input, output and error.
  // Throws std::runtime_error when the terminal or the process cannot be
  // made; a program that cannot be executed exits with code 127.
  explicit PtyTerminal(PtyOptions options);
  // Kills the program if it is still running and reaps it.
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Types bytes, as keys do.
  void send(std::string_view bytes);

  // Feeds the program's output into the emulator for up to `period`,
  // returning early once the program's side has closed.
  void pump(std::chrono::milliseconds period);

  // Pumps output until `done()` holds; false on timeout.
  bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kPtyTimeout);
  // Pumps output until `text` (UTF-8) shows on `row`, or on any row when no
  // row is given; false on timeout.
  bool waitForText(std::string_view text, std::optional<int> row = std::nullopt,
                   std::chrono::milliseconds timeout = kPtyTimeout);
  // Pumps until the output has been quiet for `quiet` (or `timeout` passed).
  void settle(std::chrono::milliseconds quiet = 100ms, std::chrono::milliseconds timeout = kPtyTimeout);

  // What the emulator shows now (no pumping). Rows and columns count from 0.
  PtyCell cell(int row, int column) const;
  std::string rowText(int row) const;  // UTF-8, trailing blanks removed
  std::string screenText() const;      // every row, one per line; for failure messages
  PtyCursor cursor() const;
  // Whether the alternate screen is on show (the shell's screen set aside).
  bool onAlternateScreen() const;
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Every byte the program has written so far, and how many.
  std::size_t bytesReceived() const { return received_.size(); }
  const std::string& output() const { return received_; }

  // The pseudo-terminal's modes now, and as they were before the program started.
  termios modes() const;
  const termios& initialModes() const { return initialModes_; }

  // The emulator's current pen: the colours and blink that the next
  // character written would get (its `ch` is unused).
  PtyCell pen() const;

  // Writes to the terminal from its program side, as another program
  // sharing the terminal (a shell, while the program is stopped) would.
  void writeAsOtherProgram(std::string_view bytes);

  // Changes the terminal's size; the program gets SIGWINCH.
  void resize(int rows, int columns);

  // Closes the terminal's master side, as when the terminal window is
  // closed: the program gets a hang-up and reads fail. No output is read after this.
  void closeInput();

  // Sends a signal to the program.
  void signal(int sig);

  // Pumps output until the program ends; nothing on timeout.
  std::optional<PtyExit> waitExit(std::chrono::milliseconds timeout = kPtyTimeout);
  // Pumps output until the program stops (as after SIGSTOP); false on timeout.
  bool waitStopped(std::chrono::milliseconds timeout = kPtyTimeout);

  pid_t pid() const { return pid_; }

 private:
  struct Emulator;

  bool readOnce(std::chrono::milliseconds wait);  // false once the program's side is closed
  bool reapIfDone(int options);

  std::unique_ptr<Emulator> emulator_;
  int master_ = -1;
  std::string slaveName_;
  termios initialModes_{};
  pid_t pid_ = -1;
  int rows_;
  int columns_;
  std::string received_;
  std::optional<PtyExit> exit_;
  bool stopped_ = false;
};

// Whether two sets of terminal modes are the same, flags and control characters.
bool sameModes(const termios& a, const termios& b);

// A cell in words, for failure messages.
std::string describeCell(const PtyCell& cell);

}  // namespace quarnel::testing
