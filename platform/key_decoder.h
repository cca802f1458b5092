// Turns the bytes a terminal sends into PC keys (character code + scan code as the
// BIOS reports them) and mouse events. A pure push parser: bytes and the time they
// arrived go in, events come out; nothing here touches the host.
//
//   KeyDecoder d;
//   std::vector<InputEvent> ev;
//   d.Feed("\x1b[1;5D", now, ev);          // Ctrl-Left: {0, 115}
//   if (d.Pending()) ... later: d.Expire(now2, ev);  // a lone Esc after 25 ms
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

struct InputEvent {
  enum Kind {
    kKey,
    kMouseMove,        // pointer over a new cell
    kMouseButton,      // button 0 (left) or 1 (right) went down or up
    kSyncOutput,       // the terminal answered that it supports synchronized output
  } kind = kKey;
  Key key{};
  int row = 0, col = 0;  // mouse: 1-based cell, clamped to the 80x25 screen
  int button = 0;
  bool down = false;
  bool operator==(const InputEvent&) const = default;
};

class KeyDecoder {
 public:
  // A lone Esc is a key once nothing has followed it for this long.
  static constexpr int64_t kEscTimeoutMicros = 25000;
  // Up or Down keys per wheel notch (marked Key::wheel).
  static constexpr int kWheelKeys = 3;

  // Decodes bytes that arrived at nowMicros (any monotonic clock). A sequence left
  // incomplete by an earlier call and older than the timeout is resolved first.
  void Feed(std::string_view bytes, int64_t nowMicros, std::vector<InputEvent>& out);
  // Resolves an incomplete sequence once the timeout has passed: a lone Esc
  // becomes the Esc key, anything longer is dropped.
  void Expire(int64_t nowMicros, std::vector<InputEvent>& out);
  // True while bytes wait for the rest of a sequence; Deadline() is then the time
  // at which Expire will resolve them.
  bool Pending() const { return state_ != kGround; }
  int64_t Deadline() const { return lastByte_ + kEscTimeoutMicros; }
  // Forgets any partial sequence (used when the terminal is taken back).
  void Reset();

 private:
  enum State { kGround, kAfterEsc, kCsi, kSs3, kX10Mouse, kLinuxFn, kUtf8 };

  void Byte(uint8_t b, std::vector<InputEvent>& out);
  void Ground(uint8_t b, std::vector<InputEvent>& out);
  void EscByte(uint8_t b, std::vector<InputEvent>& out);
  void CsiByte(uint8_t b, std::vector<InputEvent>& out);
  void Ss3Byte(uint8_t b, std::vector<InputEvent>& out);
  void DispatchCsi(uint8_t final, std::vector<InputEvent>& out);
  void DispatchSs3(uint8_t final, std::vector<InputEvent>& out);
  void Mouse(int code, int col, int row, bool release, std::vector<InputEvent>& out);
  void TextKey(uint32_t code, int mods, std::vector<InputEvent>& out);
  std::vector<int> Params() const;

  State state_ = kGround;
  int64_t lastByte_ = 0;
  std::string seq_;        // parameter and intermediate bytes of the sequence being read
  bool overflow_ = false;  // sequence too long: read to its end, then ignore it
  uint32_t utf8_ = 0;      // code point being assembled
  int utf8Need_ = 0;       // continuation bytes still expected
  uint32_t utf8Min_ = 0;   // smallest code point the lead byte allows (overlong check)
  uint8_t x10_[3] = {};
  int x10Count_ = 0;
  int buttonsDown_ = 0;    // bit 0 left, bit 1 right (for reports that do not say which)
};

}  // namespace platform
