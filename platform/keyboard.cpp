/*
 * Answers the keyboard calls from the shared event queue. Calls that peek or wait first present
 * the current frame and pump host input; KeyArrived pumps without presenting. Each key removed
 * passes through TookKey, which updates the Shift and Insert state kept in the platform state, and
 * back ends feed keys in through PushKey.
 */
#include "platform/keyboard.h"

#include "platform/clock.h"
#include "platform/events.h"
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
  return PeekKeyEvent() != nullptr;
}

bool KeyArrived() {
  Host().PumpInput(0);
  return PeekKeyEvent() != nullptr;
}

bool PeekKey(Key& key) {
  Pump();
  const Event* e = PeekKeyEvent();
  if (!e || e->kind == EventKind::kPaste) return false;
  key = e->key;
  return true;
}

bool TryReadKey(Key& key) {
  Event e;
  if (!TakeEvent(e)) return false;
  key = e.key;
  TookKey(key);
  return true;
}

void TookKey(const Key& key) {
  auto& s = State();
  s.lastKeyShift = key.shift;
  // Only a bare Ins (character 0, no Shift) flips the Insert state; Shift-Ins leaves it as it was.
  if (key.ch == 0 && key.scan == kScanIns && !key.shift) s.insertState = !s.insertState;
}

Key ReadKey() {
  Key key;
  while (!TryReadKey(key)) IdleWait();
  return key;
}

void FlushKeys() {
  Pump();
  DropKeyEvents();
}

bool InsertState() { return State().insertState; }
void SetInsertState(bool on) { State().insertState = on; }
bool LastKeyShift() { return State().lastKeyShift; }

void PushKey(const Key& key) {
  PostEvent({.kind = key.wheel ? EventKind::kWheel : EventKind::kKey, .key = key});
}

size_t KeyRoom() { return EventRoom(); }

}  // namespace platform
