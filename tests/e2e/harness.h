// End-to-end harness: runs a program on a pseudo-terminal (80x25 unless told
// otherwise) and reads what a terminal would show through libvterm.
//
//   #include "tests/e2e/harness.h"
//   e2e::Terminal t;
//   e2e::Options o;
//   o.program = e2e::Bin("kaviron");          // $KAVIRON_BIN/kaviron
//   o.cwd = dir;                               // a temporary directory
//   o.env = {{"KAVIRON_DRIVES", "C=" + dir}, {"KAVIRON_MOUSE", "off"}};
//   ASSERT_TRUE(t.Start(o));
//   ASSERT_TRUE(t.WaitForText("Quit"));        // pumps output until the text shows
//   t.Send(e2e::keys::kDown);                  // key bytes as a terminal sends them
//   t.Click(3, 10);                            // SGR mouse: move, press, release
//   t.Settle();                                // until the screen has been quiet
//   EXPECT_EQ(t.CellAt(1, 2).fg, 0x000000u);   // colours as RGB (or fgIndex)
//   t.Signal(SIGTERM);
//   ASSERT_TRUE(t.WaitExit());
//   EXPECT_TRUE(t.CookedAfterExit());          // the pty's termios was restored
//   EXPECT_FALSE(t.AltScreen());
#pragma once
#include <termios.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

// Path of a built program: $KAVIRON_BIN/name (the build's bin directory).
std::string Bin(const std::string& name);
// The build's directory of manual pages ($KAVIRON_BIN/../man), with a slash.
std::string ManDir();

// A fresh empty temporary directory, removed by the caller ("" when it cannot be
// made). Tests use test_support::TempDir, which removes itself and says why it failed.
std::string MakeTempDir(const std::string& prefix = "kaviron-e2e");

struct Options {
  std::string program;
  std::vector<std::string> args;  // after argv[0]
  std::string cwd;                // "" = the test's directory
  // Set in the child's environment (on top of the test's own). TERM is
  // xterm-256color and the locale LANG=C.UTF-8 (LC_ALL and LC_CTYPE removed)
  // unless given here; COLORTERM, NO_COLOR, KAVIRON_COLOR and KAVIRON_HEADLESS are
  // removed unless given here; KAVIRON_SOUND and KAVIRON_GEOGRAPHY are off unless given.
  std::vector<std::pair<std::string, std::string>> env;
  int rows = 25, cols = 80;
};

struct Cell {
  char32_t ch = ' ';
  uint32_t fg = 0, bg = 0;          // 0xRRGGBB as shown
  int fgIndex = -1, bgIndex = -1;   // palette index when an indexed colour was set, else -1
  bool fgDefault = false, bgDefault = false;
  bool bold = false, underline = false, blink = false, reverse = false;
};

namespace keys {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kIns = "\x1b[2~";
inline constexpr std::string_view kDel = "\x1b[3~";
inline constexpr std::string_view kShiftTab = "\x1b[Z";
inline constexpr std::string_view kShiftUp = "\x1b[1;2A";
inline constexpr std::string_view kShiftDown = "\x1b[1;2B";
inline constexpr std::string_view kShiftRight = "\x1b[1;2C";
inline constexpr std::string_view kShiftLeft = "\x1b[1;2D";
inline constexpr std::string_view kShiftIns = "\x1b[2;2~";
inline constexpr std::string_view kCtrlLeft = "\x1b[1;5D";
inline constexpr std::string_view kCtrlRight = "\x1b[1;5C";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF3 = "\x1bOR";
inline constexpr std::string_view kF4 = "\x1bOS";
inline constexpr std::string_view kF5 = "\x1b[15~";
// Ctrl-letter: the control character (Ctrl('y') == "\x19").
std::string Ctrl(char letter);
}  // namespace keys

// What a program that answers at once (--help, a refused command line) wrote on its
// terminal, without CRs, and how it ended.
struct Answer {
  bool exited = false;  // within five seconds
  int code = -1;
  std::string output;
};

class Terminal {
 public:
  Terminal();
  ~Terminal();  // kills the program if it still runs
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool Start(const Options& options);

  // Input, as a terminal sends it. An Esc key alone should be followed by a
  // pause (SendEsc) so that it is not taken as the start of a sequence.
  void Send(std::string_view bytes);
  void SendEsc();
  // A paste: bytes written as fast as the program takes them while its output is
  // read, as a terminal does (Send would wait for a program that waits for its
  // output to be read); false when it took longer than maxMs.
  bool Paste(std::string_view bytes, int maxMs = 30000);
  // The terminal closes as when its window is closed: the program's side hangs up.
  void CloseTerminal();
  // Mouse (SGR reports; rows and columns 1-based; button 0 left, 2 right).
  void MouseMove(int row, int col);
  void MouseDown(int row, int col, int button = 0);
  void MouseUp(int row, int col, int button = 0);
  void Click(int row, int col, int button = 0);  // move, press, release in one write
  // Motion reports through the cells, in one write.
  void MouseMoves(const std::vector<std::pair<int, int>>& cells);
  void Wheel(int row, int col, bool up);

  // Feeds the program's output into the emulator until nothing has arrived for
  // quietMs; false when it was still writing after maxMs.
  bool Settle(int quietMs = 40, int maxMs = 5000);
  // Pumps output until some row contains text; false after maxMs.
  bool WaitForText(std::string_view text, int maxMs = 5000);
  // Pumps output for ms milliseconds.
  void Pump(int ms);

  // The screen (rows and columns 1-based).
  Cell CellAt(int row, int col) const;
  std::string RowText(int row) const;  // UTF-8, trailing blanks kept
  std::string ScreenText() const;      // all rows joined by '\n'
  bool Contains(std::string_view text) const;
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int CursorRow() const;
  int CursorCol() const;
  bool CursorVisible() const { return cursorVisible_; }
  int CursorShape() const { return cursorShape_; }  // 1 block, 2 underline, 3 bar
  bool AltScreen() const { return altScreen_; }
  int MouseMode() const { return mouseMode_; }  // 0 off ... 3 any motion
  int Bells() const { return bells_; }
  // The terminal's current pen: default colours, no bold, blink, reverse or underline.
  bool DefaultPen() const;

  // Output bytes received so far; ResetBytes starts counting again.
  size_t BytesReceived() const { return bytes_; }
  void ResetBytes() {
    bytes_ = 0;
    raw_.clear();
  }
  // Everything received since the last ResetBytes (for looking at raw output).
  const std::string& RawOutput() const { return raw_; }
  // When the last output byte arrived (for settle times).
  std::chrono::steady_clock::time_point LastOutputTime() const { return lastOutput_; }

  // For benchmarks: waits until the screen is quiet, sends input and pumps until
  // nothing more has arrived for quietMs; the bytes of the answer and the time
  // from sending to its last byte.
  struct StepMeasure {
    size_t bytes = 0;
    double settleMs = 0;
  };
  StepMeasure MeasureStep(const std::string& input, int quietMs = 50);
  // For benchmarks: pumps output for ms milliseconds while the program idles; its
  // CPU use (utime + stime from /proc/<pid>/stat), how often it woke up (voluntary
  // and involuntary context switches from /proc/<pid>/status) and what it wrote.
  struct IdleMeasure {
    double seconds = 0;
    double cpuPercent = 0;
    double wakeupsPerSecond = 0;
    size_t bytes = 0;
  };
  IdleMeasure MeasureIdle(int ms);
  // For benchmarks: a memory field of /proc/<pid>/status in KiB (VmHWM the peak
  // resident memory, VmRSS the present); -1 when unknown.
  long MemoryKb(const std::string& field) const;

  void Resize(int rows, int cols);
  void Signal(int sig);
  pid_t Pid() const { return pid_; }

  // Waits for the program to end (pumping its output); false after maxMs.
  bool WaitExit(int maxMs = 5000);
  bool Exited() const { return exited_; }
  int ExitCode() const;    // -1 unless it ended by exit()
  int TermSignal() const;  // 0 unless it ended by a signal
  // The pty's terminal modes (after the program ended: as it left them).
  termios Modes() const;
  // Changes the pty's modes as another program would (e.g. a shell while this one is stopped).
  void SetModes(const termios& modes);
  // Canonical input, echo and signal keys on: the terminal is usable again.
  bool CookedAfterExit() const;

 private:
  void Release();
  struct Impl;
  Impl* impl_;
  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  int rows_ = 25, cols_ = 80;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  int cursorShape_ = 1;
  int mouseMode_ = 0;
  int bells_ = 0;
  int held_ = -1;  // mouse button held down (drags report it)
  size_t bytes_ = 0;
  std::string raw_;
  std::chrono::steady_clock::time_point lastOutput_{};

  bool ReadOnce(int timeoutMs);
  void Reap();
  friend struct Callbacks;
};

// The first column of the shell's highlighted title on the menu bar (white on
// black); 0 when no title is highlighted (while an operation runs).
inline int HighlightedTitle(const Terminal& t) {
  for (int col = 1; col <= 80; ++col)
    if (t.CellAt(1, col).bg == 0x000000) return col;
  return 0;
}

// Waits until a title of the bar is highlighted, as it is once the bar reads keys
// again; its first column, or 0 when none came.
inline int AwaitHighlightedTitle(Terminal& t, int maxMs = 5000) {
  for (int waited = 0; waited < maxMs && HighlightedTitle(t) == 0; waited += 20) t.Pump(20);
  return HighlightedTitle(t);
}

// Runs program with args on a terminal until it ends (see Answer).
Answer RunToEnd(const std::string& program, const std::vector<std::string>& args);

}  // namespace e2e
