// The PC's keyboard calls: keys as character code + scan code, the Insert state
// and the Shift state of the key read last. They are answered from the program's
// event queue (events.h): a key read takes the next key-like event of the shown
// screen, the mouse events before it go to the mouse driver, a paste before it is
// refused (one beep).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

namespace platform {

struct Key {
  uint8_t ch = 0;    // character code; 0 for extended keys
  uint8_t scan = 0;  // scan code as the BIOS reports it
  bool shift = false;
  bool wheel = false;  // an Up or Down key that a turn of the mouse wheel gave
  bool operator==(const Key&) const = default;
};

// Non-blocking: pumps pending host input first (and shows the current frame).
bool KeyWaiting();
// Reads pending host input into the buffer without showing a frame (for work that
// looks for a key between steps of its own); true when a key is waiting.
bool KeyArrived();
// Copies the next key without removing it; false when none is waiting (or a paste
// comes first).
bool PeekKey(Key& key);
// Removes and returns the next key; sleeps (without spinning) until one arrives.
Key ReadKey();
// Removes the next key when one is waiting; never blocks.
bool TryReadKey(Key& key);
// Drops every key and paste waiting (mouse events stay).
void FlushKeys();
// A reader that took a key event itself: the Shift state and the Insert state
// follow it as for ReadKey.
void TookKey(const Key& key);

// Insert state of the BIOS flags; the keyboard layer flips it when Ins is read.
bool InsertState();
void SetInsertState(bool on);
// Shift held for the key most recently read (a terminal cannot report a held Shift).
bool LastKeyShift();

// The queue holds this many events before input waits in the terminal (the BIOS
// buffer held 15 keys).
constexpr size_t kKeyBufferSize = 4096;

// Used by back ends and tests: a decoded key arrives now (a wheel key when
// key.wheel is set). No key is ever dropped by the queue; instead a back end reads
// at most KeyRoom() bytes of input at a time, none while the queue is full, and the
// rest waits in the terminal. (A byte gives at most one event; only a wheel report
// gives three, from more bytes than that.)
void PushKey(const Key& key);
size_t KeyRoom();

}  // namespace platform
