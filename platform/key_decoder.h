// Turns the bytes a terminal sends into PC keys (character code + scan code as the
// BIOS reports them), mouse events and pastes. A pure push parser: bytes and the
// time they arrived go in, events come out; nothing here touches the host.
//
//   KeyDecoder d;
//   std::vector<InputEvent> ev;
//   d.Feed("\x1b[1;5D", now, ev);          // Ctrl-Left: {0, 115}
//   if (d.Pending()) ... later: d.Expire(now2, ev);  // a lone Esc after 25 ms
//
// Expire is for a caller that has read all the terminal had: bytes still held in
// the terminal (the program not reading while its queue is full) may complete the
// sequence, so they are read before any timeout is judged.
//
// A paste between the marks of bracketed paste (CSI 200 ~ ... CSI 201 ~) is one
// event: its text in CP437, a line break (CR, LF or CR LF) as '\n', a Tab as a
// blank, every other control byte dropped (nothing inside it is a key). A character
// without a CP437 code becomes its nearest one (a letter without its accent, a
// curly quote straight, a dash a hyphen) or, when there is none, the paste says
// which it was (unmapped). Past kPasteLimit characters the rest up to the end mark
// is discarded and the paste is marked tooLong; a missing end mark ends the paste
// kPasteTimeoutMicros after its last byte.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/keyboard.h"

namespace platform {

struct InputEvent {
  enum Kind {
    kKey,
    kMouseMove,        // pointer over a new cell
    kMouseButton,      // button 0 (left) or 1 (right) went down or up
    kSyncOutput,       // the terminal answered that it supports synchronized output
    kPaste,            // a marked paste: text, tooLong, unmapped
    kPasteMarks,       // the terminal answered that it marks pastes
  } kind = kKey;
  Key key{};
  int row = 0, col = 0;  // mouse: 1-based cell as reported
  int button = 0;
  bool down = false;
  std::string text;
  bool tooLong = false;
  uint32_t unmapped = 0;
  bool operator==(const InputEvent&) const = default;
};

class KeyDecoder {
 public:
  // A lone Esc is a key once nothing has followed it for this long.
  static constexpr int64_t kEscTimeoutMicros = 25000;
  // Up or Down keys per wheel notch (marked Key::wheel).
  static constexpr int kWheelKeys = 3;
  // A sequence that no key could begin (a mouse report, a key's sequence past its
  // "Esc [" or "Esc O") or a paste whose end mark does not come ends this long
  // after its last byte: a slow link may split it.
  static constexpr int64_t kSequenceTimeoutMicros = 500000;
  static constexpr int64_t kPasteTimeoutMicros = kSequenceTimeoutMicros;

  // Decodes bytes that arrived at nowMicros (any monotonic clock); they go on any
  // sequence an earlier call left incomplete, however long ago.
  void Feed(std::string_view bytes, int64_t nowMicros, std::vector<InputEvent>& out);
  // Resolves an incomplete sequence once the timeout has passed: a lone Esc
  // becomes the Esc key, a paste ends, anything else is dropped. Only for a caller
  // that has read everything the terminal had.
  void Expire(int64_t nowMicros, std::vector<InputEvent>& out);
  // True while bytes wait for the rest of a sequence (or a paste for its end);
  // Deadline() is then the time at which Expire will resolve them.
  bool Pending() const { return state_ != kGround; }
  int64_t Deadline() const {
    const bool keyMayEnd = state_ == kAfterEsc || ((state_ == kCsi || state_ == kSs3) && seq_.empty());
    return lastByte_ + (keyMayEnd ? kEscTimeoutMicros : kSequenceTimeoutMicros);
  }
  // Forgets any partial sequence (used when the terminal is taken back).
  void Reset();

 private:
  enum State { kGround, kAfterEsc, kCsi, kSs3, kX10Mouse, kLinuxFn, kUtf8, kInPaste };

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
  void PasteByte(uint8_t b);
  void PasteChar(uint32_t code);
  void EndPaste(std::vector<InputEvent>& out);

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
  // The paste being read.
  std::string paste_;
  bool pasteTooLong_ = false;
  uint32_t pasteUnmapped_ = 0;
  size_t endMatched_ = 0;  // bytes of the end mark seen so far
  bool afterCr_ = false;   // the last byte was CR (an LF after it is the same break)
  uint32_t pasteUtf8_ = 0;
  int pasteUtf8Need_ = 0;
  uint32_t pasteUtf8Min_ = 0;
};

}  // namespace platform
