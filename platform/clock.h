// The BIOS tick counter (1193180 / 65536 ticks a second, counted from midnight)
// and waits that sleep instead of spinning.
#pragma once
#include <cstdint>

namespace platform {

constexpr double kTicksPerSecond = 1193180.0 / 65536.0;
// The counter goes back to 0 at midnight, after this many ticks.
constexpr uint32_t kTicksPerDay = 0x1800B0;

// Ticks since midnight (below kTicksPerDay, as the BIOS counter).
uint32_t TickCount();

// Called by every loop that waits for the user or the clock: shows the current
// frame, then sleeps until host input arrives or the tick counter may have moved.
// A loop that has not read the tick counter since its last wait cannot depend on
// time, so when no input came since that wait and no key is waiting, the sleep
// lasts until input arrives (or a resize or a signal).
// Never returns without giving the CPU away (headless: moves the virtual clock).
void IdleWait();
// The same for a loop that has a step to make at the next tick (a highlight on its
// way to the pointer): returns when input arrives or the tick counter may have moved.
void IdleWaitForTick();

// One count is one scan line (about 63.5 microseconds); shows a frame first.
void WaitRetraceLines(uint32_t count);

}  // namespace platform
