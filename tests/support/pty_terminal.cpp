// The pseudo-terminal harness: openpty() and fork() for the program, libvterm for what
// its output looks like on a screen.
#include "support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <utmp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "screen/cp437.h"

// Starts a program on a pseudo-terminal and feeds what it writes to libvterm, so that the screen,
// cursor and pen can be examined. Output moves only while a pumping or waiting call runs: these go
// through readOnce(), which records the bytes and hands them to the emulator, whose replies travel
// back through the master. Queries such as cell() and cursor() show the state the last such call
// left behind. The program's end is kept in exit_ once reapIfDone() has collected it, and the pid
// is not signalled after that.
extern char** environ;

namespace quarnel::testing {

using Clock = std::chrono::steady_clock;

// Owns the libvterm instance and remembers the properties announced through its callbacks.
// libvterm holds `this` as the user pointer, so the object must stay at one address: copying is
// deleted, and PtyTerminal keeps it behind a unique_ptr.
struct PtyTerminal::Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  bool cursorVisible = true;
  bool cursorBlinking = true;
  bool alternateScreen = false;
  PtyCursorShape cursorShape = PtyCursorShape::Block;
  // Borrowed from PtyTerminal, which closes it. While it is -1, before the program starts and
  // after closeInput(), replies are dropped.
  int master = -1;

  static int onTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Emulator*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: self->cursorVisible = value->boolean != 0; break;
      case VTERM_PROP_CURSORBLINK: self->cursorBlinking = value->boolean != 0; break;
      case VTERM_PROP_ALTSCREEN: self->alternateScreen = value->boolean != 0; break;
      case VTERM_PROP_CURSORSHAPE:
        self->cursorShape = value->number == VTERM_PROP_CURSORSHAPE_UNDERLINE ? PtyCursorShape::Underline
                            : value->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? PtyCursorShape::Bar
                                                                                : PtyCursorShape::Block;
        break;
      default: break;
    }
    return 1;
  }

  // Answers the emulator gives to queries go back to the program, as a real terminal's do.
  static void onOutput(const char* bytes, size_t length, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (self->master < 0) return;
    while (length > 0) {
      // A write may take only part of a reply, so the loop carries on with the rest.
      ssize_t n = ::write(self->master, bytes, length);
      if (n <= 0) return;
      bytes += n;
      length -= static_cast<size_t>(n);
    }
  }

  Emulator(int rows, int columns) {
    vt = vterm_new(rows, columns);
    if (vt == nullptr) throw std::runtime_error("cannot create the terminal emulator");
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, &Emulator::onOutput, this);
    screen = vterm_obtain_screen(vt);
    // libvterm keeps a pointer to this table, not a copy, so it must outlive the constructor. One
    // table serves every emulator, because the object itself arrives as the user pointer.
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = &Emulator::onTermProp;
      return c;
    }();
    vterm_screen_set_callbacks(screen, &callbacks, this);
    // A real terminal keeps the shell's screen aside while a program uses
    // the alternate one; the cells read back are always those on show.
    vterm_screen_enable_altscreen(screen, 1);
    // The reset comes after the callbacks are set, so that the starting properties it announces
    // reach onTermProp().
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(vt); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;
};

namespace {

// The environment handed to the program: ours, with the test's changes.
std::vector<std::string> programEnvironment(const std::vector<std::pair<std::string, std::string>>& changes) {
  // These defaults are listed first so that a change of the same name replaces them. An empty
  // value stays in the list long enough to hide the inherited variable and is then left out of the
  // result, which is how COLORTERM disappears.
  std::vector<std::pair<std::string, std::string>> wanted = {{"TERM", "xterm-256color"}, {"COLORTERM", ""}};
  for (const auto& change : changes) {
    bool replaced = false;
    for (auto& w : wanted)
      if (w.first == change.first) w.second = change.second, replaced = true;
    if (!replaced) wanted.push_back(change);
  }
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    std::string_view name = text.substr(0, text.find('='));
    bool overridden = false;
    for (const auto& w : wanted) overridden = overridden || w.first == name;
    if (!overridden) result.emplace_back(text);
  }
  for (const auto& w : wanted)
    if (!w.second.empty()) result.push_back(w.first + "=" + w.second);
  return result;
}

// The pointers lead into the strings themselves, so the vector passed in must stay alive and
// unchanged until execve(). The closing null marks the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// Sets at most one of the two flags. A stopped process would set neither, so reapIfDone() sorts
// that case out beforehand.
PtyExit exitFrom(int status) {
  PtyExit e;
  if (WIFEXITED(status)) e.exited = true, e.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) e.signalled = true, e.signal = WTERMSIG(status);
  return e;
}

}  // namespace

// The emulator and the pseudo-terminal get the same size, so the program lays out its output for
// the screen it is read back from. The parent closes its slave descriptor after the fork;
// otherwise the master would never report that the program's side has closed.
PtyTerminal::PtyTerminal(PtyOptions options)
    : emulator_(std::make_unique<Emulator>(options.rows, options.columns)),
      rows_(options.rows),
      columns_(options.columns) {
  // Everything the child needs is built before fork(), so that the child
  // only calls what is safe between fork() and exec().
  std::vector<std::string> argv = {options.program};
  // The path also serves as argv[0], and execve() takes it as it stands, without a search through
  // PATH.
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  std::vector<std::string> envp = programEnvironment(options.env);
  std::vector<char*> argvPointers = pointers(argv);
  std::vector<char*> envPointers = pointers(envp);
  std::string dir = options.workingDir.string();

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  int slave = -1;
  char name[256] = {};
  // With the size passed here, the program finds it in place at its first query. The modes are
  // left to the system and saved before the fork, while the program cannot have changed them yet.
  if (::openpty(&master_, &slave, name, nullptr, &size) != 0)
    throw std::runtime_error(std::string("openpty failed: ") + std::strerror(errno));
  slaveName_ = name;
  ::tcgetattr(slave, &initialModes_);
  pid_ = ::fork();
  if (pid_ < 0) {
    ::close(slave);
    throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
  }
  if (pid_ == 0) {
    ::close(master_);
    // Gives the child a session of its own, with the slave as controlling terminal and as
    // descriptors 0, 1 and 2. Exit codes 125, 126 and 127 tell a failure here from one in chdir()
    // or execve().
    if (::login_tty(slave) != 0) ::_exit(125);
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(126);
    // Ignored signals and the blocked mask both survive execve(), so they are reset to keep the
    // program independent of how the tests were started.
    for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
    ::_exit(127);
  }
  ::close(slave);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  emulator_->master = master_;
}

PtyTerminal::~PtyTerminal() {
  // Once exit_ is set the process has been reaped and its pid may name another one. Otherwise
  // SIGKILL cannot be caught, and the wait below leaves no zombie behind.
  if (!exit_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (master_ >= 0) ::close(master_);
}

// Reads no output, so the program's answer shows only after a later pump. After closeInput() the
// write fails and this throws.
void PtyTerminal::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write to the pseudo-terminal");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// One step of pumping: waits up to `wait` and takes at most one buffer. True means only that more
// may come, even after a timeout or an interrupted call, so callers keep their own deadlines.
bool PtyTerminal::readOnce(std::chrono::milliseconds wait) {
  if (master_ < 0) return false;
  pollfd p{master_, POLLIN, 0};
  int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
  // poll() reports a hang-up without being asked, so a closed program side also gets past this
  // test to the read.
  if (ready <= 0) return true;
  char buffer[65536];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;  // EIO: every slave descriptor has closed
  // Both get the same bytes, so output() and the screen agree.
  received_.append(buffer, static_cast<std::size_t>(n));
  vterm_input_write(emulator_->vt, buffer, static_cast<std::size_t>(n));
  return true;
}

void PtyTerminal::pump(std::chrono::milliseconds period) {
  const auto deadline = Clock::now() + period;
  do {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The time left may have dropped below zero since the loop's test, and poll() takes a negative
    // wait as no limit at all.
    if (!readOnce(std::max(left, 0ms))) {
      // Nothing more can come; do not spin.
      return;
    }
  } while (Clock::now() < deadline);
}

// Tests before reading, so a condition that already holds returns at once. The short steps let
// done() depend on things other than output.
bool PtyTerminal::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    if (!readOnce(20ms)) {
      // The program's side is closed: what is on the screen is final.
      return done();
    }
  }
  return true;
}

bool PtyTerminal::waitForText(std::string_view text, std::optional<int> row, std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        // Rows are searched one at a time with trailing blanks gone: text wrapped over two rows is
        // not found, nor is a trailing space at a row's end.
        if (row) return rowText(*row).find(text) != std::string::npos;
        for (int r = 0; r < rows_; ++r)
          if (rowText(r).find(text) != std::string::npos) return true;
        return false;
      },
      timeout);
}

// Each arrival restarts the quiet period: with the defaults, output at 0, 60 and 120 ms ends the
// wait at about 220 ms. Bytes are counted, so output that changes nothing visible also counts.
void PtyTerminal::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  auto lastChange = Clock::now();
  std::size_t seen = received_.size();
  while (Clock::now() < deadline && Clock::now() - lastChange < quiet) {
    if (!readOnce(10ms)) return;
    if (received_.size() != seen) seen = received_.size(), lastChange = Clock::now();
  }
}

PtyCell PtyTerminal::cell(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(emulator_->screen, VTermPos{row, column}, &c);
  PtyCell result;
  result.ch = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
  result.fgDefault = VTERM_COLOR_IS_DEFAULT_FG(&c.fg);
  result.bgDefault = VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  if (VTERM_COLOR_IS_INDEXED(&c.fg)) result.fgIndex = c.fg.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&c.bg)) result.bgIndex = c.bg.indexed.idx;
  // Conversion overwrites a colour in place, so it works on copies.
  VTermColor fg = c.fg, bg = c.bg;
  vterm_screen_convert_color_to_rgb(emulator_->screen, &fg);
  vterm_screen_convert_color_to_rgb(emulator_->screen, &bg);
  result.fg = {fg.rgb.red, fg.rgb.green, fg.rgb.blue};
  result.bg = {bg.rgb.red, bg.rgb.green, bg.rgb.blue};
  result.blink = c.attrs.blink != 0;
  result.bold = c.attrs.bold != 0;
  return result;
}

std::string PtyTerminal::rowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) cp437::appendUtf8(text, cell(row, column).ch);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string PtyTerminal::screenText() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) text += rowText(row) + "\n";
  return text;
}

// The position is asked of libvterm now; visibility, shape and blinking are what onTermProp() last
// noted.
PtyCursor PtyTerminal::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(emulator_->vt), &pos);
  return {pos.row, pos.col, emulator_->cursorVisible, emulator_->cursorShape, emulator_->cursorBlinking};
}

bool PtyTerminal::onAlternateScreen() const { return emulator_->alternateScreen; }

// On Linux the master answers with the modes of the program's side, so no slave descriptor has to
// be kept open for this.
termios PtyTerminal::modes() const {
  termios t{};
  if (master_ < 0 || ::tcgetattr(master_, &t) != 0) throw std::runtime_error("cannot read the terminal's modes");
  return t;
}

PtyCell PtyTerminal::pen() const {
  const VTermState* state = vterm_obtain_state(emulator_->vt);
  VTermValue fg{}, bg{}, blink{}, bold{};
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
  vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &blink);
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &bold);
  PtyCell result;
  result.fgDefault = VTERM_COLOR_IS_DEFAULT_FG(&fg.color);
  result.bgDefault = VTERM_COLOR_IS_DEFAULT_BG(&bg.color);
  if (VTERM_COLOR_IS_INDEXED(&fg.color)) result.fgIndex = fg.color.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&bg.color)) result.bgIndex = bg.color.indexed.idx;
  // The index and default flags must be read before this step, which turns each colour into plain
  // RGB.
  vterm_state_convert_color_to_rgb(state, &fg.color);
  vterm_state_convert_color_to_rgb(state, &bg.color);
  result.fg = {fg.color.rgb.red, fg.color.rgb.green, fg.color.rgb.blue};
  result.bg = {bg.color.rgb.red, bg.color.rgb.green, bg.color.rgb.blue};
  result.blink = blink.boolean != 0;
  result.bold = bold.boolean != 0;
  return result;
}

void PtyTerminal::writeAsOtherProgram(std::string_view bytes) {
  // O_NOCTTY keeps this from becoming the test's own controlling terminal. The descriptor is
  // closed again at the end, since holding it would hide the program's closing of its side.
  const int fd = ::open(slaveName_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open the terminal's program side");
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
}

// The emulator changes first, so the program's redraw lands on a screen of the new size. Older
// output still unread is also interpreted at that size; call settle() beforehand where that
// matters.
void PtyTerminal::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(emulator_->vt, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

// With both copies at -1, readOnce() returns false at once, replies stop and the destructor does
// not close the descriptor again. The screen can still be read.
void PtyTerminal::closeInput() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
  emulator_->master = -1;
}

void PtyTerminal::signal(int sig) {
  if (!exit_) ::kill(pid_, sig);
}

// Asks without waiting and returns true only once the program has ended. The status is stored
// because waitpid() hands it out once. A stop, reported only with WUNTRACED, sets stopped_ but
// returns false, as the process still exists.
bool PtyTerminal::reapIfDone(int options) {
  if (exit_) return true;
  int status = 0;
  pid_t got = ::waitpid(pid_, &status, WNOHANG | options);
  if (got != pid_) return false;
  if (WIFSTOPPED(status)) {
    stopped_ = true;
    return false;
  }
  exit_ = exitFrom(status);
  return true;
}

std::optional<PtyExit> PtyTerminal::waitExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!reapIfDone(0)) {
    if (Clock::now() >= deadline) return std::nullopt;
    // Output is read during the wait because a program blocked on a full terminal buffer would
    // never reach its end.
    if (!readOnce(20ms)) {
      // Output is closed; the process ends on its own in a moment.
      ::usleep(2000);
    }
  }
  // Whatever was still buffered when it ended.
  while (master_ >= 0) {
    pollfd p{master_, POLLIN, 0};
    // The zero wait takes only what is ready: a child of the program may still hold the terminal
    // open, and then no closing would come.
    if (::poll(&p, 1, 0) <= 0 || !readOnce(0ms)) break;
  }
  return exit_;
}

bool PtyTerminal::waitStopped(std::chrono::milliseconds timeout) {
  // A stop noted by an earlier call does not count; each call waits for a new one.
  stopped_ = false;
  const auto deadline = Clock::now() + timeout;
  while (!stopped_) {
    // Returns the flag instead of false, since reapIfDone() may have noted the stop just as time
    // ran out.
    if (reapIfDone(WUNTRACED) || Clock::now() >= deadline) return stopped_;
    readOnce(20ms);
  }
  return true;
}

// For example, a bold 'A' with foreground 1,2,3 from index 4 on a default black background gives
// "'A' fg 1,2,3 (index 4) bg 0,0,0 (index -1, default) bold".
std::string describeCell(const PtyCell& cell) {
  std::string text = "'";
  cp437::appendUtf8(text, cell.ch);
  text += "' fg " + std::to_string(cell.fg.r) + "," + std::to_string(cell.fg.g) + "," + std::to_string(cell.fg.b);
  text += " (index " + std::to_string(cell.fgIndex) + (cell.fgDefault ? ", default)" : ")");
  text += " bg " + std::to_string(cell.bg.r) + "," + std::to_string(cell.bg.g) + "," + std::to_string(cell.bg.b);
  text += " (index " + std::to_string(cell.bgIndex) + (cell.bgDefault ? ", default)" : ")");
  if (cell.blink) text += " blink";
  if (cell.bold) text += " bold";
  return text;
}

// Compares members, not raw bytes, because padding could differ between equal modes.
bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

}  // namespace quarnel::testing
