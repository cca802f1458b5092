// The BIOS keyboard buffer: keys as character code + scan code, the Insert state
// and the Shift state of the key read last.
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
// Copies the next key without removing it; false when none is waiting.
bool PeekKey(Key& key);
// Removes and returns the next key; sleeps (without spinning) until one arrives.
Key ReadKey();
// Removes the next key when one is waiting; never blocks.
bool TryReadKey(Key& key);
void FlushKeys();

// Insert state of the BIOS flags; the keyboard layer flips it when Ins is read.
bool InsertState();
void SetInsertState(bool on);
// Shift held for the key most recently read (a terminal cannot report a held Shift).
bool LastKeyShift();

// The buffer holds this many keys before input waits in the terminal (the BIOS
// buffer held 15; a paste is longer).
constexpr size_t kKeyBufferSize = 4096;

// Used by back ends: put a decoded key into the buffer. No key is ever dropped;
// instead a back end reads at most KeyRoom() bytes of input at a time, none while
// the buffer is full, and the rest waits in the terminal. (A byte gives at most
// one key; only a wheel report gives three, from more bytes than that.)
void PushKey(const Key& key);
size_t KeyRoom();

}  // namespace platform
