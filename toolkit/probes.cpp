#include "toolkit/probes.h"

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/mouse.h"
#include "toolkit/dosfiles.h"

namespace toolkit {

namespace {

constexpr int kTicksPerSecondCounted = 18;
constexpr size_t kMinDirBuffer = 64;
constexpr int kAccessRead = 0;
constexpr int kShareDenyNone = 4;

// Waits until the tick counter has moved `changes` times. The host may sleep
// across more than one tick, so each observed step counts as the ticks it
// covers, also when it crosses midnight.
void WaitTickChanges(uint32_t changes) {
  if (changes == 0) return;
  uint32_t last = platform::TickCount();
  uint32_t counted = 0;
  while (counted < changes) {
    platform::IdleWait();
    const uint32_t now = platform::TickCount();
    if (now == last) continue;
    counted += now > last ? now - last : now + platform::kTicksPerDay - last;
    last = now;
  }
}

}  // namespace

int MouseReset() { return platform::MouseDriverReset(); }

void WaitTicks(uint16_t ticks) { WaitTickChanges(ticks); }

void WaitSeconds(uint16_t seconds) {
  WaitTickChanges(static_cast<uint32_t>(seconds) * kTicksPerSecondCounted);
}

int FileExists(const std::string& name) {
  int handle = 0;
  if (OpenFile(name, kAccessRead, kShareDenyNone, handle) != 0) return 0;
  CloseFile(handle);
  return -1;
}

void GetCurrentDrive(std::string& text) {
  if (text.empty()) return;
  text[0] = platform::dos::CurrentDrive();
}

int GetCurrentDir(std::string& buffer) {
  if (buffer.size() < kMinDirBuffer) return 0;
  const std::string dir = platform::dos::CurrentDir();
  // A host directory can be longer than a DOS one: the buffer grows to hold it.
  if (dir.size() > buffer.size()) buffer.resize(dir.size());
  buffer.replace(0, dir.size(), dir);
  return static_cast<int>(dir.size());
}

}  // namespace toolkit
