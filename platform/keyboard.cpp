#include "platform/keyboard.h"

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/platform_state.h"

namespace platform {
namespace {

void Pump() {
  Host().Present();
  Host().PumpInput(0);
}

}  // namespace

bool KeyWaiting() {
  Pump();
  return !State().keys.empty();
}

bool PeekKey(Key& key) {
  if (!KeyWaiting()) return false;
  key = State().keys.front();
  return true;
}

bool TryReadKey(Key& key) {
  if (!KeyWaiting()) return false;
  auto& s = State();
  key = s.keys.front();
  s.keys.pop_front();
  s.lastKeyShift = key.shift;
  if (key.ch == 0 && key.scan == kScanIns && !key.shift) s.insertState = !s.insertState;
  return true;
}

Key ReadKey() {
  Key key;
  while (!TryReadKey(key)) IdleWait();
  return key;
}

void FlushKeys() {
  Pump();
  State().keys.clear();
}

bool InsertState() { return State().insertState; }
void SetInsertState(bool on) { State().insertState = on; }
bool LastKeyShift() { return State().lastKeyShift; }

void PushKey(const Key& key) {
  // The BIOS buffer holds 15 keys; a terminal paste can be longer, so allow more.
  constexpr size_t kMaxBuffered = 4096;
  auto& keys = State().keys;
  if (keys.size() < kMaxBuffered) keys.push_back(key);
  State().inputArrived = true;
}

}  // namespace platform
