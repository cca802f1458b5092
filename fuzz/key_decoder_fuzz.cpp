// libFuzzer target for the key decoder. The input is terminal bytes. Checks that
// events stay in range, that a pending sequence always resolves, and that feeding
// the bytes one at a time gives the same events as feeding them at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

using platform::InputEvent;
using platform::KeyDecoder;

namespace {

void Check(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::kKey:
        if (e.key.ch == 0 && e.key.scan == 0) std::abort();  // nothing reads as "no key"
        break;
      case InputEvent::kMouseMove:
      case InputEvent::kMouseButton:
        // The cell as the terminal reported it, also beyond 80x25; parameters stop at 100000.
        if (e.row < 1 || e.row > 100000 || e.col < 1 || e.col > 100000) std::abort();
        if (e.button < 0 || e.button > 1) std::abort();
        break;
      case InputEvent::kSyncOutput:
      case InputEvent::kPasteMarks:
        break;
      case InputEvent::kPaste:
        // Text only: no control character but the line break, within the bound.
        if (e.text.size() > platform::kPasteLimit) std::abort();
        for (const char ch : e.text)
          if (static_cast<unsigned char>(ch) < 0x20 && ch != '\n') std::abort();
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  KeyDecoder whole;
  std::vector<InputEvent> a;
  whole.Feed(bytes, 0, a);
  whole.Expire(KeyDecoder::kSequenceTimeoutMicros, a);
  if (whole.Pending()) std::abort();
  Check(a);

  KeyDecoder single;
  std::vector<InputEvent> b;
  for (size_t i = 0; i < size; ++i) single.Feed(bytes.substr(i, 1), 0, b);
  single.Expire(KeyDecoder::kSequenceTimeoutMicros, b);
  if (b != a) std::abort();

  // With time passing between bytes (the byte value picks the gap) and the terminal
  // found empty before each, anything may come out, but it must stay valid and end
  // resolved.
  KeyDecoder timed;
  std::vector<InputEvent> c;
  int64_t now = 0;
  for (size_t i = 0; i < size; ++i) {
    now += (data[i] & 0x0F) * 40000;
    timed.Expire(now, c);
    timed.Feed(bytes.substr(i, 1), now, c);
  }
  timed.Expire(now + KeyDecoder::kSequenceTimeoutMicros, c);
  if (timed.Pending()) std::abort();
  Check(c);
  return 0;
}
