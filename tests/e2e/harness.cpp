/*
 * Runs a program as a child on a pseudo-terminal and feeds everything it writes into a libvterm
 * screen, so tests read cells, text, cursor and terminal properties as a real terminal would show
 * them. Start builds the pty, the emulator and the child's environment, then forks. Send and the
 * mouse methods write input to the master side. ReadOnce is the one place that reads output, feeds
 * libvterm, counts bytes and reaps the child. Pump, Settle, WaitForText and WaitExit are loops
 * over ReadOnce with different stop conditions, so the screen only changes while one of them runs.
 * The libvterm callbacks write into Terminal's private fields through the Callbacks friend, and
 * Release undoes a run so a Terminal can be started again.
 */
#include "tests/e2e/harness.h"

#include "platform/cp437.h"
#include "tests/support/environment.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// The test's own environment, which Start copies into the child's after filtering it.
extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// All timeouts here use the monotonic clock, so a change of the wall clock neither shortens nor
// stretches a wait.
int64_t MillisSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}


// The report puts the column before the row, the reverse of the arguments: code 0 at row 3, column
// 10, pressed, gives "\x1b[<0;10;3M"; a release ends in 'm'.
std::string SgrMouse(int code, int row, int col, bool release) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" + std::to_string(row) +
         (release ? "m" : "M");
}

}  // namespace

// Keeps libvterm's types out of the header.
struct Terminal::Impl {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
};

struct Callbacks {
  // Records only the properties the getters expose and returns 1 for every property, the rest
  // included.
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* t = static_cast<Terminal*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: t->cursorVisible_ = val->boolean; break;
      case VTERM_PROP_ALTSCREEN: t->altScreen_ = val->boolean; break;
      case VTERM_PROP_CURSORSHAPE: t->cursorShape_ = val->number; break;
      case VTERM_PROP_MOUSE: t->mouseMode_ = val->number; break;
      default: break;
    }
    return 1;
  }
  static int Bell(void* user) {
    // Each BEL the program writes adds one to the count read by Bells().
    ++static_cast<Terminal*>(user)->bells_;
    return 1;
  }
  // Answers of the emulator (device reports) go back to the program.
  static void Output(const char* s, size_t len, void* user) {
    auto* t = static_cast<Terminal*>(user);
    // After CloseTerminal the master is gone and the emulator's answers are dropped; a failed
    // write is ignored.
    if (t->master_ >= 0) {
      [[maybe_unused]] ssize_t n = write(t->master_, s, len);
    }
  }
};

std::string Bin(const std::string& name) {
  const char* dir = std::getenv("KAVIRON_BIN");
  // An empty KAVIRON_BIN counts as unset; the relative default is resolved against the test's
  // directory by Start.
  return std::string(dir && *dir ? dir : "build/bin") + "/" + name;
}

std::string ManDir() {
  const char* dir = std::getenv("KAVIRON_BIN");
  return std::string(dir && *dir ? dir : "build/bin") + "/../man/";
}

// Uses default Options: 80x25, the test's directory and the default five-second WaitExit. When
// Start fails it gives exited false and code -1. Every CR is dropped, so the pty's CR LF line ends
// come back as plain newlines.
Answer RunToEnd(const std::string& program, const std::vector<std::string>& args) {
  Terminal t;
  Options o;
  o.program = program;
  o.args = args;
  Answer a;
  if (!t.Start(o)) return a;
  a.exited = t.WaitExit();
  a.code = t.ExitCode();
  for (char c : t.RawOutput())
    if (c != '\r') a.output += c;
  return a;
}

std::string MakeTempDir(const std::string& prefix) {
  try {
    // The fixture's exception becomes "" plus its message on stderr.
    return test_support::MakeTempDir(prefix);
  } catch (const test_support::FixtureError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return "";
  }
}

namespace keys {
// Keeps the low five bits: 'y' is 0x79, giving 0x19; 'Y' (0x59) gives the same byte.
std::string Ctrl(char letter) { return std::string(1, static_cast<char>(letter & 0x1F)); }
}  // namespace keys

Terminal::Terminal() : impl_(new Impl) {}

Terminal::~Terminal() {
  Release();
  delete impl_;
}

// Ends the previous run, if any: a terminal may be started again.
void Terminal::Release() {
  // A run still going is killed and waited for, so it leaves no zombie; status_ then holds its
  // end.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  pid_ = -1;
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  master_ = slave_ = -1;
  // Freeing the VTerm frees its screen as well, hence both pointers are cleared.
  if (impl_->vt) vterm_free(impl_->vt);
  impl_->vt = nullptr;
  impl_->screen = nullptr;
}

bool Terminal::Start(const Options& o) {
  Release();
  rows_ = o.rows;
  cols_ = o.cols;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  // The size is set at creation, so the program sees rows and columns from its first query.
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return false;
  // Close-on-exec keeps these descriptors out of the program; dup2 clears the flag on its 0, 1 and
  // 2.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);

  impl_->vt = vterm_new(rows_, cols_);
  vterm_set_utf8(impl_->vt, 1);
  impl_->screen = vterm_obtain_screen(impl_->vt);
  // Built once and shared by every Terminal; the instance reaches the callbacks as the user
  // pointer.
  static VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = Callbacks::SetTermProp;
    c.bell = Callbacks::Bell;
    return c;
  }();
  vterm_screen_set_callbacks(impl_->screen, &callbacks, this);
  // With the alternate screen enabled, libvterm reports switching it, which AltScreen() follows.
  vterm_screen_enable_altscreen(impl_->screen, 1);
  vterm_screen_reset(impl_->screen, 1);
  vterm_output_set_callback(impl_->vt, Callbacks::Output, this);

  // Environment, built before fork.
  std::vector<std::string> env;
  // Drops inherited entries that would change the program's look or sound, and any key that o.env
  // sets, so no variable appears twice. Matching includes the '=', so "TERM=" does not drop
  // TERMINFO.
  auto removed = [&](const std::string& entry) {
    static const char* kDrop[] = {"TERM=", "COLORTERM=", "NO_COLOR=", "KAVIRON_COLOR=", "KAVIRON_HEADLESS=",
                                  "KAVIRON_SOUND=", "KAVIRON_GEOGRAPHY=", "COLUMNS=", "LINES=", "LANG=", "LC_ALL=", "LC_CTYPE="};
    for (const char* d : kDrop)
      if (entry.rfind(d, 0) == 0) return true;
    for (const auto& [k, v] : o.env)
      if (entry.rfind(k + "=", 0) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!removed(*e)) env.emplace_back(*e);
  // Each flag notes a default that o.env overrides.
  bool soundGiven = false, termGiven = false, localeGiven = false, geographyGiven = false;
  for (const auto& [k, v] : o.env) {
    env.push_back(k + "=" + v);
    soundGiven |= k == "KAVIRON_SOUND";
    geographyGiven |= k == "KAVIRON_GEOGRAPHY";
    termGiven |= k == "TERM";
    localeGiven |= k == "LANG" || k == "LC_ALL" || k == "LC_CTYPE";
  }
  if (!termGiven) env.emplace_back("TERM=xterm-256color");
  if (!localeGiven) env.emplace_back("LANG=C.UTF-8");
  if (!soundGiven) env.emplace_back("KAVIRON_SOUND=off");
  // The map on a plain field, whatever data the machine has (a test that wants
  // the earth under it says where, and where to cache it).
  if (!geographyGiven) env.emplace_back("KAVIRON_GEOGRAPHY=off");
  // These pointers point into env's strings, so env must not change until execve.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The program's path is taken from the test's directory, not the child's.
  std::string program = o.program;
  // The child changes to o.cwd before execve, so a relative path with a slash is made absolute
  // here; a bare name stays relative to the child's directory, as execve does not search PATH.
  if (!program.empty() && program[0] != '/' && program.find('/') != std::string::npos) {
    char here[4096];
    if (getcwd(here, sizeof here)) program = std::string(here) + "/" + program;
  }
  // argv[0] is the path as given, not the absolute one.
  std::vector<std::string> argvStore{o.program};
  argvStore.insert(argvStore.end(), o.args.begin(), o.args.end());
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // A new session with the pty as its controlling terminal, so the kernel's SIGWINCH on Resize
    // and terminal-generated signals reach the program.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    rlimit noCore{0, 0};  // crash tests leave no core files behind
    setrlimit(RLIMIT_CORE, &noCore);
    // Every signal as a login shell leaves it: at its default, none blocked.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    // Status 126 means the directory could not be entered and 127 that execve failed, both visible
    // through ExitCode.
    if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // exited_ is reset only once a child exists.
  exited_ = false;
  return true;
}

void Terminal::Send(std::string_view bytes) {
  if (master_ < 0) return;
  // Blocks until all bytes are written, stopping at the first failed write; output is not read
  // meanwhile.
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

bool Terminal::Paste(std::string_view bytes, int maxMs) {
  const auto start = Clock::now();
  while (!bytes.empty() && master_ >= 0) {
    if (MillisSince(start) >= maxMs) return false;
    // Waits at most 10 ms for room. The write is made non-blocking for this one call so it takes
    // what fits, then the old flags come back. The output drain below keeps a program that echoes
    // the paste from stalling.
    pollfd p{master_, POLLOUT, 0};
    if (poll(&p, 1, 10) > 0 && (p.revents & POLLOUT)) {
      const int flags = fcntl(master_, F_GETFL);
      fcntl(master_, F_SETFL, flags | O_NONBLOCK);
      const ssize_t n = write(master_, bytes.data(), bytes.size());
      fcntl(master_, F_SETFL, flags);
      if (n > 0) bytes.remove_prefix(static_cast<size_t>(n));
    }
    while (ReadOnce(0)) {
    }
  }
  return bytes.empty();
}

void Terminal::CloseTerminal() {
  // Only the master is closed. Send then does nothing, and poll ignores the negative descriptor,
  // so ReadOnce just waits out its timeout and reaps.
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void Terminal::SendEsc() {
  Send("\x1b");
  // The 80 ms pause keeps the next bytes out of the same read as the Esc.
  Pump(80);
}

// Motion adds 32 to the held button; 3 stands for none, so a plain move sends code 35.
void Terminal::MouseMove(int row, int col) { Send(SgrMouse(32 + (held_ >= 0 ? held_ : 3), row, col, false)); }

void Terminal::MouseDown(int row, int col, int button) {
  held_ = button;
  Send(SgrMouse(button, row, col, false));
}

void Terminal::MouseUp(int row, int col, int button) {
  held_ = -1;
  Send(SgrMouse(button, row, col, true));
}

void Terminal::Click(int row, int col, int button) {
  held_ = -1;
  // One write, so the program gets move, press and release together.
  Send(SgrMouse(32 + 3, row, col, false) + SgrMouse(button, row, col, false) +
       SgrMouse(button, row, col, true));
}

void Terminal::MouseMoves(const std::vector<std::pair<int, int>>& cells) {
  std::string reports;
  for (const auto& [row, col] : cells) reports += SgrMouse(32 + 3, row, col, false);
  Send(reports);
}

// Codes 64 and 65 are wheel up and wheel down.
void Terminal::Wheel(int row, int col, bool up) { Send(SgrMouse(up ? 64 : 65, row, col, false)); }

bool Terminal::ReadOnce(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  // On timeout or error it tries to reap the child; true only when bytes arrived.
  if (poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) {
    Reap();
    return false;
  }
  // At most 64 KiB per call; the rest waits for the next read.
  char buf[65536];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) {
    Reap();
    return false;
  }
  // lastOutput_ feeds MeasureStep's settle time.
  lastOutput_ = Clock::now();
  bytes_ += static_cast<size_t>(n);
  raw_.append(buf, static_cast<size_t>(n));
  vterm_input_write(impl_->vt, buf, static_cast<size_t>(n));
  return true;
}

void Terminal::Reap() {
  // WNOHANG never blocks; once exited_ is set, status_ is no longer changed.
  if (pid_ > 0 && !exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
}

void Terminal::Pump(int ms) {
  auto start = Clock::now();
  while (true) {
    // Runs the full time even after the program has ended.
    int64_t left = ms - MillisSince(start);
    if (left <= 0) break;
    ReadOnce(static_cast<int>(left));
  }
}

bool Terminal::Settle(int quietMs, int maxMs) {
  auto start = Clock::now();
  while (MillisSince(start) < maxMs) {
    // Done when one read waits quietMs without data; with the defaults, a program writing at least
    // every 40 ms for 5 s gives false.
    if (!ReadOnce(quietMs)) return true;
  }
  return false;
}

bool Terminal::WaitForText(std::string_view text, int maxMs) {
  auto start = Clock::now();
  // Checks before reading, so text already shown returns at once; otherwise reads in 20 ms slices.
  while (!Contains(text)) {
    if (MillisSince(start) >= maxMs) return false;
    ReadOnce(20);
  }
  return true;
}

Cell Terminal::CellAt(int row, int col) const {
  Cell c;
  VTermScreenCell vc{};
  // Converts 1-based positions to libvterm's 0-based ones; a position it rejects gives a default
  // Cell, a space.
  if (!vterm_screen_get_cell(impl_->screen, VTermPos{row - 1, col - 1}, &vc)) return c;
  // An empty cell reads as a space; only the first code point of a cell is kept.
  c.ch = vc.chars[0] ? vc.chars[0] : U' ';
  c.fgDefault = VTERM_COLOR_IS_DEFAULT_FG(&vc.fg);
  c.bgDefault = VTERM_COLOR_IS_DEFAULT_BG(&vc.bg);
  if (VTERM_COLOR_IS_INDEXED(&vc.fg)) c.fgIndex = vc.fg.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&vc.bg)) c.bgIndex = vc.bg.indexed.idx;
  VTermColor fg = vc.fg, bg = vc.bg;
  vterm_screen_convert_color_to_rgb(impl_->screen, &fg);
  vterm_screen_convert_color_to_rgb(impl_->screen, &bg);
  // Default and indexed colours are converted to RGB first, then packed as 0xRRGGBB.
  c.fg = (uint32_t{fg.rgb.red} << 16) | (uint32_t{fg.rgb.green} << 8) | fg.rgb.blue;
  c.bg = (uint32_t{bg.rgb.red} << 16) | (uint32_t{bg.rgb.green} << 8) | bg.rgb.blue;
  c.bold = vc.attrs.bold;
  c.underline = vc.attrs.underline;
  c.blink = vc.attrs.blink;
  c.reverse = vc.attrs.reverse;
  return c;
}

std::string Terminal::RowText(int row) const {
  std::string out;
  for (int col = 1; col <= cols_; ++col) platform::AppendUtf8(out, CellAt(row, col).ch);
  return out;
}

std::string Terminal::ScreenText() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) {
    if (row > 1) out += '\n';
    out += RowText(row);
  }
  return out;
}

bool Terminal::Contains(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row)
    if (RowText(row).find(text) != std::string::npos) return true;
  return false;
}

int Terminal::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &pos);
  return pos.row + 1;
}

int Terminal::CursorCol() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &pos);
  return pos.col + 1;
}

bool Terminal::DefaultPen() const {
  const VTermState* state = vterm_obtain_state(impl_->vt);
  VTermValue v{};
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&v.color)) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
  if (!VTERM_COLOR_IS_DEFAULT_BG(&v.color)) return false;
  for (VTermAttr a : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE, VTERM_ATTR_UNDERLINE}) {
    vterm_state_get_penattr(state, a, &v);
    // libvterm gives underline as a number (its style) and the others as booleans.
    if (a == VTERM_ATTR_UNDERLINE ? v.number != 0 : v.boolean != 0) return false;
  }
  return true;
}

void Terminal::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(impl_->vt, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The emulator is resized before the program learns of the new size.
  ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the program
}

void Terminal::Signal(int sig) {
  // Not sent once the child has been reaped, when its pid may belong to another process.
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

bool Terminal::WaitExit(int maxMs) {
  auto start = Clock::now();
  while (!exited_) {
    if (MillisSince(start) >= maxMs) return false;
    ReadOnce(10);
  }
  // After the end is seen, up to 500 ms of remaining output is fed to the screen.
  Settle(20, 500);  // what it wrote on its way out
  return true;
}

int Terminal::ExitCode() const { return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
int Terminal::TermSignal() const { return exited_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }

termios Terminal::Modes() const {
  termios t{};
  // Read through the slave, which stays open after the program ends, so it shows the modes the
  // program left.
  tcgetattr(slave_, &t);
  return t;
}

void Terminal::SetModes(const termios& modes) { tcsetattr(slave_, TCSANOW, &modes); }

bool Terminal::CookedAfterExit() const {
  termios t = Modes();
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG) && (t.c_iflag & ICRNL) &&
         (t.c_oflag & OPOST);
}

}  // namespace e2e

namespace e2e {

namespace {

// utime + stime of a process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The name in parentheses may hold spaces, so fields are counted from the last ')'; skipping ")
  // " makes the first field the state, number 3. utime (14) and stime (15) are clock ticks: 250 at
  // 100 ticks a second is 2.5 s. A missing file gives 0.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int n = 3; rest >> field; ++n) {  // field 3 is the state
    if (n == 14) utime = std::stoull(field);
    if (n == 15) {
      stime = std::stoull(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Voluntary + involuntary context switches of a process: each is one wake-up.
long long ContextSwitches(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  long long total = 0;
  while (std::getline(f, line)) {
    // Sums both counters; a missing file gives 0.
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
      total += std::atoll(line.c_str() + line.find(':') + 1);
  }
  return total;
}

}  // namespace

long Terminal::MemoryKb(const std::string& field) const {
  std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

Terminal::IdleMeasure Terminal::MeasureIdle(int ms) {
  // Bytes are counted only over the window. 0.05 s of CPU over 2 s gives 2.5 percent.
  ResetBytes();
  const double cpu0 = CpuSeconds(pid_);
  const long long switches0 = ContextSwitches(pid_);
  const auto start = std::chrono::steady_clock::now();
  Pump(ms);
  IdleMeasure m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.cpuPercent = 100.0 * (CpuSeconds(pid_) - cpu0) / m.seconds;
  m.wakeupsPerSecond = static_cast<double>(ContextSwitches(pid_) - switches0) / m.seconds;
  m.bytes = BytesReceived();
  return m;
}

Terminal::StepMeasure Terminal::MeasureStep(const std::string& input, int quietMs) {
  // Settling first keeps earlier output out of the count.
  Settle(quietMs);
  ResetBytes();
  const auto before = LastOutputTime();
  const auto sent = std::chrono::steady_clock::now();
  Send(input);
  Settle(quietMs);
  StepMeasure m;
  m.bytes = BytesReceived();
  const auto last = LastOutputTime();
  // settleMs stays 0 when nothing arrived after sending.
  if (m.bytes > 0 && last != before)
    m.settleMs = std::chrono::duration<double, std::milli>(last - sent).count();
  return m;
}

}  // namespace e2e
