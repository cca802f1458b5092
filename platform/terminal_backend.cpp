#include "platform/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/file_watch.h"
#include "platform/host_env.h"
#include "platform/host_io.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer_host.h"
#include "platform/render.h"
#include "platform/spawn_host.h"
#include "platform/terminal_guard.h"
#include "platform/video.h"

namespace platform {
namespace {

using term::Guard;

int64_t MonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// BIOS ticks since local midnight, now.
uint32_t TicksSinceMidnight() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
  return static_cast<uint32_t>(seconds * kTicksPerSecond);
}

class TerminalBackend : public Backend {
 public:
  TerminalBackend(int fd, int wakeRead, int wakeWrite) {
    auto& g = Guard();
    g.fd = fd;
    g.wakeRead = wakeRead;
    g.wakeWrite = wakeWrite;
    g.mouse = EnvValue("KAVIRON_MOUSE") != "off";
    mouse_ = g.mouse;
    sound_ = EnvValue("KAVIRON_SOUND") != "off";
    renderer_.SetColorMode(ColorModeFrom(std::getenv("NO_COLOR"), std::getenv("KAVIRON_COLOR"),
                                         std::getenv("COLORTERM")));
    if (renderer_.colorMode() == ColorMode::kMono) Video().monochrome = true;
    const GlyphMode glyphs = GlyphModeFrom(LocaleCharset());
    renderer_.SetGlyphMode(glyphs);
    Video().unicode = glyphs == GlyphMode::kUtf8;
    start_ = MonotonicMicros();
    tickBase_ = TicksSinceMidnight();
  }

  ~TerminalBackend() override {
    Shutdown();
    auto& g = Guard();
    if (g.fd >= 0) close(g.fd);
    if (g.wakeRead >= 0) close(g.wakeRead);
    if (g.wakeWrite >= 0) close(g.wakeWrite);
    g.fd = g.wakeRead = g.wakeWrite = -1;
  }

  bool Start() {
    term::InstallSignalHandlers();
    if (!term::EnterTerminal()) {
      term::RemoveSignalHandlers();
      return false;
    }
    // Ask whether the terminal knows synchronized output and marks pastes
    // (answered as input).
    constexpr std::string_view kAsk = "\x1b[?2026$p\x1b[?2004$p";
    WriteAll(Guard().fd, kAsk.data(), kAsk.size());
    // tmux marks pastes but does not answer the question.
    if (!EnvValue("TMUX").empty() || EnvValue("TERM").starts_with("tmux")) TerminalMarksPastes();
    UpdateSize();
    renderer_.Invalidate();
    return true;
  }

  void Present() override {
    auto& g = Guard();
    if (!g.entered || g.handedOver) return;
    HandleSignals();
    const VideoMemory& v = Video();
    const MouseDriver& m = Mouse();
    int pointerRow = 0, pointerCol = 0;
    if (m.installed && m.showCount >= 0) {
      pointerRow = m.y / 8 + 1;
      pointerCol = m.x / 8 + 1;
    }
    if (!dirty_ && v.cells == last_.cells && v.cursorRow == last_.cursorRow &&
        v.cursorCol == last_.cursorCol && v.cursorVisible == last_.cursorVisible &&
        v.cursorStart == last_.cursorStart && v.blinkMode == last_.blinkMode &&
        pointerRow == lastPointerRow_ && pointerCol == lastPointerCol_)
      return;
    frame_.clear();
    renderer_.Frame(v, pointerRow, pointerCol, frame_);
    if (!frame_.empty()) WriteAll(g.fd, frame_.data(), frame_.size());
    last_.cells = v.cells;
    last_.cursorRow = v.cursorRow;
    last_.cursorCol = v.cursorCol;
    last_.cursorVisible = v.cursorVisible;
    last_.cursorStart = v.cursorStart;
    last_.blinkMode = v.blinkMode;
    lastPointerRow_ = pointerRow;
    lastPointerCol_ = pointerCol;
    dirty_ = false;
  }

  void PumpInput(int64_t timeoutMicros) override { Pump(std::max<int64_t>(timeoutMicros, 0)); }

  void AwaitInput(int64_t timeoutMicros) override {
    auto& g = Guard();
    Pump(g.entered && !g.handedOver ? kUntilInput : timeoutMicros);
  }

  int64_t NowMicros() override { return MonotonicMicros() - start_; }
  uint32_t TickBase() override { return tickBase_; }

  void Sleep(int64_t micros) override {
    Present();
    SleepPlain(micros);
    if (HandleSignals()) Present();
  }

  void Tone(int, double ticks) override {
    Present();
    if (sound_ && Guard().entered && !Guard().handedOver) WriteAll(Guard().fd, "\a", 1);
    if (ticks > 0) SleepPlain(static_cast<int64_t>(ticks / kTicksPerSecond * 1e6));
  }

  bool MouseAvailable() override { return mouse_; }
  bool PrinterReady() override { return HostPrinterReady(); }
  bool PrinterJob(const PrintJobSource& next) override { return HostPrinterJob(next); }

  SpawnResult Run(const StartRequest& request) override {
    const bool terminal = PolicyOf(request.lifecycle).terminal;
    if (terminal)
      HandOver();
    else
      Present();
    SpawnResult result = HostRun(request);
    if (terminal) TakeBack();
    return result;
  }

  SpawnResult Replace(const StartRequest& request) override {
    HandOver();
    SpawnResult result = HostExec(request);
    TakeBack();  // only reached when the program could not be started
    return result;
  }

  void Shutdown() override {
    if (shutDown_) return;
    shutDown_ = true;
    term::LeaveTerminal();
    term::RemoveSignalHandlers();
  }

 private:
  static constexpr int64_t kUntilInput = -1;
  // A full key buffer is looked at again at the next tick (the loop may take keys).
  static constexpr int64_t kWhileFull = 55000;

  // Reads and decodes what the terminal sent, waiting up to `wait` microseconds
  // for it (kUntilInput: until input, a resize or a signal; an Esc that may start
  // a sequence still ends the wait when its time is up). While the event queue is
  // full nothing is read: the terminal holds the rest until there is room, and no
  // sequence is cut by its timeout meanwhile (its rest may be what the terminal
  // holds): a timeout is judged only when the terminal was found empty. End of
  // file, an error or a hang-up on the terminal ends the program as a hang-up.
  void Pump(int64_t wait) {
    auto& g = Guard();
    if (g.handedOver) {
      if (wait > 0) SleepPlain(wait);
      return;
    }
    if (HandleSignals()) Present();
    const size_t room = g.entered ? EventRoom() : 0;
    if (room == 0 && wait == kUntilInput) wait = kWhileFull;
    const int64_t now = NowMicros();
    if (decoder_.Pending() && room > 0) {
      const int64_t untilDeadline = std::max<int64_t>(0, decoder_.Deadline() - now);
      wait = wait == kUntilInput ? untilDeadline : std::min(wait, untilDeadline);
    }
    // Polled for a hang-up even when nothing is to be read.
    // And a watched file's notifications.
    pollfd fds[3] = {{g.wakeRead, POLLIN, 0},
                     {g.fd, static_cast<short>(room > 0 ? POLLIN : 0), 0},
                     {WatchDescriptor(), POLLIN, 0}};
    const nfds_t watched = fds[2].fd >= 0 ? 3 : 2;
    const int ms = wait == kUntilInput ? -1 : static_cast<int>((wait + 999) / 1000);
    int n = poll(fds, watched, ms);
    events_.clear();
    if (n > 0 && (fds[0].revents & POLLIN)) {
      char buf[64];
      while (read(g.wakeRead, buf, sizeof buf) > 0) {
      }
    }
    if (n > 0 && watched == 3 && (fds[2].revents & POLLIN)) ReadWatchEvents();
    if (n > 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) term::HangUp();
    // Whether the terminal was found to hold nothing more.
    bool empty = room > 0 && !(n > 0 && (fds[1].revents & POLLIN));
    if (n > 0 && (fds[1].revents & POLLIN)) {
      char buf[kKeyBufferSize];
      const size_t asked = std::min(room, sizeof buf);
      const ssize_t got = read(g.fd, buf, asked);
      if (got > 0) {
        // A sequence whose rest the terminal did not hold when it was read last (the
        // program was only late to read again) ends at its timeout as ever.
        if (emptyAfterLastRead_) decoder_.Expire(NowMicros(), events_);
        decoder_.Feed(std::string_view(buf, static_cast<size_t>(got)), NowMicros(), events_);
        Dispatch();
        empty = static_cast<size_t>(got) < asked;
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        term::HangUp();  // readable, yet nothing or an error: the terminal is gone
      }
    }
    if (room > 0) emptyAfterLastRead_ = empty;
    if (empty) {
      decoder_.Expire(NowMicros(), events_);
      Dispatch();
      heldSinceKey_ = false;
    }
    if (HandleSignals()) Present();
  }

  void SleepPlain(int64_t micros) {
    timespec ts{static_cast<time_t>(micros / 1000000), static_cast<long>((micros % 1000000) * 1000)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
  }

  void UpdateSize() {
    winsize ws{};
    int rows = kScreenRows, cols = kScreenCols;
    if (ioctl(Guard().fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      rows = ws.ws_row;
      cols = ws.ws_col;
    }
    renderer_.SetTerminalSize(rows, cols);
    TerminalSizeIs(rows, cols);
  }

  // Resize or a stop/continue seen by the signal handlers: the next frame redraws
  // everything. Returns whether that is due.
  bool HandleSignals() {
    auto& g = Guard();
    bool due = false;
    if (g.resized) {
      g.resized = 0;
      due = true;
    }
    if (g.redraw) {
      g.redraw = 0;
      decoder_.Reset();
      due = true;
    }
    if (due) {
      UpdateSize();
      renderer_.Invalidate();
      dirty_ = true;
    }
    return due;
  }

  // The decoded events go into the queue. A key is part of the burst of the one
  // before it unless the terminal was found empty between them.
  void Dispatch() {
    const int64_t at = NowMicros();
    for (InputEvent& e : events_) {
      switch (e.kind) {
        case InputEvent::kKey:
          PostEvent({.kind = e.key.wheel ? EventKind::kWheel : EventKind::kKey,
                     .at = at,
                     .key = e.key,
                     .burst = !e.key.wheel && heldSinceKey_});
          if (!e.key.wheel) heldSinceKey_ = true;
          break;
        case InputEvent::kMouseMove:
          if (mouse_) PostEvent({.kind = EventKind::kMotion, .at = at, .row = e.row, .col = e.col});
          break;
        case InputEvent::kMouseButton:
          if (mouse_)
            PostEvent({.kind = e.down ? EventKind::kPress : EventKind::kRelease,
                       .at = at,
                       .button = e.button,
                       .row = e.row,
                       .col = e.col});
          break;
        case InputEvent::kSyncOutput:
          renderer_.SetSyncOutput(true);
          break;
        case InputEvent::kPaste:
          TerminalMarksPastes();
          PostEvent({.kind = EventKind::kPaste,
                     .at = at,
                     .text = std::move(e.text),
                     .tooLong = e.tooLong,
                     .unmapped = e.unmapped});
          break;
        case InputEvent::kPasteMarks:
          TerminalMarksPastes();
          break;
      }
    }
    events_.clear();
  }

  // The terminal as on exit, in plain console colours and cleared, for another program.
  void HandOver() {
    Present();
    auto& g = Guard();
    term::LeaveTerminal();
    g.handedOver = 1;
    const std::string console = renderer_.ConsoleColours(Video().consoleAttr) + "\x1b[2J\x1b[H";
    WriteAll(g.fd, console.data(), console.size());
  }

  void TakeBack() {
    auto& g = Guard();
    g.handedOver = 0;
    term::EnterTerminal();
    decoder_.Reset();
    UpdateSize();
    renderer_.Invalidate();
    dirty_ = true;
    Present();
  }

  Renderer renderer_;
  KeyDecoder decoder_;
  std::vector<InputEvent> events_;
  std::string frame_;
  VideoMemory last_;
  int lastPointerRow_ = -1, lastPointerCol_ = -1;
  bool dirty_ = true;
  bool heldSinceKey_ = false;  // a key was read and the terminal not found empty since
  bool emptyAfterLastRead_ = true;  // the terminal held nothing more after the last read
  bool mouse_ = true;
  bool sound_ = true;
  bool shutDown_ = false;
  int64_t start_ = 0;
  uint32_t tickBase_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend() {
  if (Guard().fd >= 0) return nullptr;  // one terminal per process
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return MakeTerminalBackendOn(fd);
}

std::unique_ptr<Backend> MakeTerminalBackendOn(int fd) {
  if (Guard().fd >= 0) {
    close(fd);
    return nullptr;
  }
  int wake[2];
  if (pipe(wake) != 0) {
    close(fd);
    return nullptr;
  }
  for (int w : wake) {
    fcntl(w, F_SETFD, FD_CLOEXEC);
    fcntl(w, F_SETFL, O_NONBLOCK);
  }
  auto backend = std::make_unique<TerminalBackend>(fd, wake[0], wake[1]);
  if (!backend->Start()) return nullptr;
  return backend;
}

}  // namespace platform
