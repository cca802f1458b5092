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

bool KeyArrived() {
  Host().PumpInput(0);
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
  State().keys.push_back(key);
  State().inputArrived = true;
}

size_t KeyRoom() {
  const size_t held = State().keys.size();
  return held < kKeyBufferSize ? kKeyBufferSize - held : 0;
}

}  // namespace platform
