#include "platform/clock.h"

#include <algorithm>

#include "platform/events.h"
#include "platform/host.h"
#include "platform/platform_state.h"

namespace platform {
namespace {

int64_t TicksSinceStart(int64_t micros) {
  // ticks = micros * 1193180 / 65536 / 1e6, in integers.
  return static_cast<int64_t>((static_cast<__int128>(micros) * 1193180) / (65536LL * 1000000));
}

int64_t MicrosOfTick(int64_t tick) {
  return static_cast<int64_t>((static_cast<__int128>(tick) * 65536LL * 1000000 + 1193179) / 1193180);
}

}  // namespace

uint32_t TickCount() {
  auto& host = Host();
  State().clockRead = true;
  return static_cast<uint32_t>((host.TickBase() + TicksSinceStart(host.NowMicros())) % kTicksPerDay);
}

void IdleWait() {
  auto& host = Host();
  host.Present();
  const int64_t now = host.NowMicros();
  const int64_t untilNextTick = MicrosOfTick(TicksSinceStart(now) + 1) - now;
  const int64_t timeout = std::clamp<int64_t>(untilNextTick, 1000, 55000);
  // A loop that handles one event a pass may not have seen all that came since its
  // last wait; one that read the clock may be timing something. Both look again at
  // the next tick. Any other loop has nothing to do until input arrives.
  auto& s = State();
  const bool timed = s.clockRead || s.inputArrived || EventsWaiting();
  s.clockRead = s.inputArrived = false;
  if (timed) {
    host.PumpInput(timeout);
  } else {
    host.AwaitInput(timeout);
  }
}

void IdleWaitForTick() {
  State().clockRead = true;
  IdleWait();
}

void WaitRetraceLines(uint32_t count) {
  if (count == 0) return;
  auto& host = Host();
  host.Present();
  host.Sleep(static_cast<int64_t>(count) * 635 / 10);
}

}  // namespace platform
