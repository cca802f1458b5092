/*
 * Holds the single platform state, hands out its back end and chooses the back end at start.
 * Host() makes a headless back end on first use when none was installed. InstallBackend swaps in
 * another back end and hands back the old one. ResetState clears the shared models for a fresh
 * test. Session installs the chosen back end for main() and, when it ends, presents and shuts it
 * down.
 */
#include "platform/host.h"

#include <cstdio>
#include <cstdlib>

#include "platform/dos_state.h"
#include "platform/events.h"
#include "platform/headless.h"
#include "platform/host_env.h"
#include "platform/platform_state.h"
#include "platform/terminal_backend.h"

namespace platform {

PlatformState& State() {
  static PlatformState state;
  return state;
}

Backend& Host() {
  auto& s = State();
  // A caller that never made a Session or installed a back end, such as a test, gets a headless
  // back end here.
  if (!s.backend) s.backend = std::make_unique<HeadlessBackend>();
  return *s.backend;
}

std::unique_ptr<Backend> InstallBackend(std::unique_ptr<Backend> backend) {
  auto old = std::move(State().backend);
  State().backend = std::move(backend);
  return old;
}

void ResetState() {
  auto& s = State();
  s.video = VideoMemory{};
  s.terminalRows = kScreenRows;
  s.terminalCols = kScreenCols;
  s.followTerminal = false;
  s.screenResized = false;
  ResetEvents();
  s.insertState = false;
  s.lastKeyShift = false;
  s.mouse = MouseDriver{};
  s.clockRead = false;
  s.inputArrived = false;
  s.runHooks = {};
  s.toldNoDosBox = false;
  dos::ResetDosState();
}

Session::Session() {
  // Any non-empty KAVIRON_HEADLESS selects the headless back end before the terminal is looked at.
  if (const char* h = std::getenv("KAVIRON_HEADLESS"); h && *h) {
    InstallBackend(std::make_unique<HeadlessBackend>());
    return;
  }
  // A terminal that says it can do no more than print lines.
  if (EnvValue("TERM") == "dumb") {
    std::fputs("This terminal (TERM=dumb) cannot show the full screen.\n"
               "Start the program in a terminal such as xterm.\n",
               stderr);
    std::exit(1);
  }
  auto backend = MakeTerminalBackend();
  if (!backend) {
    std::fputs("cannot open the terminal (/dev/tty)\n", stderr);
    std::exit(1);
  }
  InstallBackend(std::move(backend));
}

Session::~Session() {
  // The last frame is shown before Shutdown leaves the terminal.
  if (State().backend) {
    State().backend->Present();
    State().backend->Shutdown();
  }
}

}  // namespace platform
