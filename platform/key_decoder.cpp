/*
 * Turns raw terminal bytes into key, paste, mouse and mode-report events with a byte-at-a-time
 * state machine. Feed hands each byte to Byte, which dispatches on state_ to the ground, Esc, CSI,
 * SS3, X10-mouse, Linux-F-key, UTF-8 or paste handlers. Completed CSI and SS3 sequences go through
 * Params to DispatchCsi or DispatchSs3, which build keys with SpecialKey and TextKey. A bracketed
 * paste collects CP437 text through PasteByte and PasteChar until its end mark, and EndPaste emits
 * it. A Feed with no bytes calls Expire, which settles a half-read sequence once Deadline() has
 * passed.
 */
#include "platform/key_decoder.h"

#include <algorithm>
#include <optional>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/scancodes.h"
#include "platform/video.h"

namespace platform {
namespace {

// At most this many parameter bytes are kept per CSI or SS3 sequence; extra bytes set overflow_,
// and the whole sequence is then dropped at its final byte.
constexpr size_t kMaxSequence = 40;
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int kPasteStartCode = 200;
constexpr int kPasteMode = 2004;
constexpr int kSyncOutputMode = 2026;

// Latin letters with marks that the code page lacks, from U+00C0 and from U+0100:
// the letter without its mark.
constexpr std::string_view kLatin1Bases =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";
// Indexed by cp - 0x100; U+0100 is index 0, 'A', just as U+00C0 is index 0 of kLatin1Bases.
constexpr std::string_view kLatinExtendedBases =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNn"
    "OoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// Keeps each table exactly as long as its range: 0xC0..0xFF is 64 code points and 0x100..0x17F is
// 128.
static_assert(kLatin1Bases.size() == 0x40 && kLatinExtendedBases.size() == 0x80);

// The text a pasted character becomes: its CP437 code, else the nearest one(s);
// nullopt when there is none. Zero-width characters become nothing.
std::optional<std::string> PastedText(uint32_t cp) {
  const int ch = UnicodeToCp437(cp);
  // A result below 0x20 (a negative one included) or 0x7F is a control code and is not taken as
  // text; the fallbacks below are tried instead.
  if (ch >= 0x20 && ch != 0x7F) return std::string(1, static_cast<char>(ch));
  if (cp >= 0xC0 && cp < 0x100) return std::string(1, kLatin1Bases[cp - 0xC0]);
  if (cp >= 0x100 && cp < 0x180) return std::string(1, kLatinExtendedBases[cp - 0x100]);
  switch (cp) {
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: return "'";
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return "\"";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015:
    case 0x2212: return "-";
    case 0x2026: return "...";
    case 0x2022: return "\xF9";
    case 0x00A0: case 0x202F: case 0x205F: case 0x3000: return " ";
    case 0x200B: case 0x200C: case 0x200D: case 0xFEFF: return "";
    default: break;
  }
  // U+2000..U+200A are checked after the switch, so U+200B..U+200D above still become nothing
  // rather than a space.
  if (cp >= 0x2000 && cp <= 0x200A) return " ";
  return std::nullopt;
}

enum Mod { kShift = 1, kAlt = 2, kCtrl = 4 };

struct AsciiKey {
  uint8_t scan;
  bool shift;
};

AsciiKey AsciiScan(uint8_t c) {
  bool shifted = false;
  uint8_t scan = ScanCodeOf(c, shifted);
  return {scan, shifted};
}

// Scan code of the key that types character c.
uint8_t ScanOf(uint8_t c) { return AsciiScan(c).scan; }

// Alt with a character key: character 0; the digit row has its own codes.
uint8_t AltScan(uint8_t c) {
  uint8_t scan = ScanOf(c);
  // The digit row, from kScan1 through the key of '=', maps onto the Alt codes by offset: '1'
  // gives kScanAlt1, the next key kScanAlt1 + 1.
  if (scan >= kScan1 && scan <= ScanOf('=')) return static_cast<uint8_t>(scan - kScan1 + kScanAlt1);
  return scan;
}

Key K(uint8_t ch, uint8_t scan, bool shift = false) { return Key{ch, scan, shift}; }

InputEvent KeyEvent(Key k) {
  InputEvent e;
  e.kind = InputEvent::kKey;
  e.key = k;
  return e;
}

// Control characters as keys.
Key ControlKey(uint8_t b) {
  switch (b) {
    case 0x00: return K(' ', kScanSpace);              // Ctrl-Space
    case kBackspace: return K(kBackspace, kScanBackspace);  // some terminals send Ctrl-H
    case kTab: return K(kTab, kScanTab);
    case kCtrlJ: return K(kCtrlJ, ScanOf('j'));
    case kEnter: return K(kEnter, kScanEnter);
    case kEsc: return K(kEsc, kScanEsc);
    case kCtrlBackslash: return K(kCtrlBackslash, ScanOf('\\'));
    case kCtrlRightBracket: return K(kCtrlRightBracket, ScanOf(']'));
    case kCtrlCaret: return K(kCtrlCaret, ScanOf('6'));
    case kCtrlUnderscore: return K(kCtrlUnderscore, ScanOf('-'));
    case 0x7F: return K(kBackspace, kScanBackspace);
    // Here b is 1..26 apart from the bytes named above: b = 1 gives Ctrl-A with the scan code of
    // 'a'.
    default: return K(b, ScanOf(static_cast<uint8_t>('a' + b - kCtrlA)));  // Ctrl-A..Ctrl-Z
  }
}

enum Special { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kF1 };

// Grey keys: plain, Ctrl and Alt scan codes (Shift keeps the plain code).
struct GreyScans {
  uint8_t plain, ctrl, alt;
};
// Indexed by Special, so these rows must stay in the order kUp through kDel.
constexpr GreyScans kGrey[] = {
    {kScanUp, kScanCtrlUp, kScanAltUp},
    {kScanDown, kScanCtrlDown, kScanAltDown},
    {kScanLeft, kScanCtrlLeft, kScanAltLeft},
    {kScanRight, kScanCtrlRight, kScanAltRight},
    {kScanHome, kScanCtrlHome, kScanAltHome},
    {kScanEnd, kScanCtrlEnd, kScanAltEnd},
    {kScanPgUp, kScanCtrlPgUp, kScanAltPgUp},
    {kScanPgDn, kScanCtrlPgDn, kScanAltPgDn},
    {kScanIns, kScanCtrlIns, kScanAltIns},
    {kScanDel, kScanCtrlDel, kScanAltDel},
};

// key is a Special; for function keys kF1 + n - 1 (n = 1..12).
Key SpecialKey(int key, int mods) {
  bool shift = mods & kShift;
  if (key < kF1) {
    const GreyScans& g = kGrey[key];
    // Ctrl wins over Alt; Shift changes no grey-key code and only sets the key's shift flag.
    uint8_t scan = (mods & kCtrl) ? g.ctrl : (mods & kAlt) ? g.alt : g.plain;
    return K(0, scan, shift);
  }
  int n = key - kF1;  // 0-based
  uint8_t scan;
  // F1..F10 have consecutive codes in each modifier block, and F11 and F12 have a block of their
  // own. Example: Ctrl-F12 gives n = 11, then 1, so kScanCtrlF11 + 1.
  if (n < 10) {
    scan = static_cast<uint8_t>((mods & kCtrl) ? kScanCtrlF1 + n
                                : (mods & kAlt) ? kScanAltF1 + n
                                : shift         ? kScanShiftF1 + n
                                                : kScanF1 + n);
  } else {
    n -= 10;
    scan = static_cast<uint8_t>((mods & kCtrl) ? kScanCtrlF11 + n
                                : (mods & kAlt) ? kScanAltF11 + n
                                : shift         ? kScanShiftF11 + n
                                                : kScanF11 + n);
  }
  return K(0, scan, shift);
}

// xterm modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta) -> Mod bits.
int Modifiers(int param) {
  // An empty parameter (-1) or 1 means no modifier. Example: 5 gives m = 4, Ctrl; 9 gives m = 8,
  // Meta, which counts as Alt.
  if (param < 2) return 0;
  int m = param - 1;
  int mods = m & (kShift | kAlt | kCtrl);
  if (m & 8) mods |= kAlt;
  return mods;
}

// "CSI n ~" codes.
int TildeKey(int code) {
  switch (code) {
    case 1: case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4: case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    // Example: 15 gives F5, 17 gives F6 and 23 gives F11; codes 16 and 22 are gaps and return -1.
    case 11: case 12: case 13: case 14: case 15: return kF1 + code - 11;
    case 17: case 18: case 19: case 20: case 21: return kF1 + 5 + code - 17;
    case 23: case 24: return kF1 + 10 + code - 23;
    default: return -1;
  }
}

// Final letters of cursor keys in CSI and SS3 forms.
int LetterKey(uint8_t final) {
  switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return kF1;
    case 'Q': return kF1 + 1;
    case 'R': return kF1 + 2;
    case 'S': return kF1 + 3;
    default: return -1;
  }
}

}  // namespace

void KeyDecoder::Reset() {
  // A half-collected paste is dropped only when the decoder is inside one.
  if (state_ == kInPaste) paste_.clear();
  state_ = kGround;
  seq_.clear();
  overflow_ = false;
  utf8Need_ = 0;
  x10Count_ = 0;
}

void KeyDecoder::Feed(std::string_view bytes, int64_t nowMicros, std::vector<InputEvent>& out) {
  if (bytes.empty()) {
    Expire(nowMicros, out);
    return;
  }
  // No timeout is judged here: these bytes may be the rest of the sequence, held
  // in the terminal while the program did not read.
  for (char c : bytes) Byte(static_cast<uint8_t>(c), out);
  // Recorded after every byte has been fed, so a long burst counts as arriving at one time.
  lastByte_ = nowMicros;
}

void KeyDecoder::Expire(int64_t nowMicros, std::vector<InputEvent>& out) {
  // Nothing is settled while in ground state or before the deadline.
  if (state_ == kGround || nowMicros < Deadline()) return;
  if (state_ == kInPaste) {
    EndPaste(out);
    return;
  }
  if (state_ == kAfterEsc) {
    out.push_back(KeyEvent(K(kEsc, kScanEsc)));
  } else if (state_ == kCsi && seq_.empty() && !overflow_) {
    // Esc [ or Esc O with nothing after it is taken as Alt-[ or Alt-O, and Alt-O carries shift
    // because O is upper case; any other partial sequence is dropped by Reset.
    out.push_back(KeyEvent(K(0, AltScan('['))));  // Esc [ typed as Alt-[
  } else if (state_ == kSs3 && seq_.empty()) {
    out.push_back(KeyEvent(K(0, AltScan('O'), true)));
  }
  Reset();
}

void KeyDecoder::Byte(uint8_t b, std::vector<InputEvent>& out) {
  if (state_ == kInPaste) {
    // endMatched_ counts how many bytes of the end mark Esc [ 2 0 1 ~ have matched so far.
    if (b == static_cast<uint8_t>(kPasteEnd[endMatched_])) {
      if (++endMatched_ == kPasteEnd.size()) EndPaste(out);
      return;
    }
    // What looked like the end mark was text (its Esc is dropped).
    for (size_t i = 1; i < endMatched_; ++i) PasteByte(static_cast<uint8_t>(kPasteEnd[i]));
    endMatched_ = 0;
    if (b == static_cast<uint8_t>(kPasteEnd[0])) endMatched_ = 1;
    else PasteByte(b);
    return;
  }
  switch (state_) {
    case kGround: Ground(b, out); break;
    case kAfterEsc: EscByte(b, out); break;
    case kCsi: CsiByte(b, out); break;
    case kSs3: Ss3Byte(b, out); break;
    case kX10Mouse:
      x10_[x10Count_++] = b;
      if (x10Count_ == 3) {
        state_ = kGround;
        // Each X10 byte carries its value plus 32. Button bits 3 mean a release, and a byte below
        // 32 is also taken as a release.
        int code = x10_[0] - 32;
        Mouse(code < 0 ? 3 : code, x10_[1] - 32, x10_[2] - 32, (code & 3) == 3, out);
      }
      break;
    case kLinuxFn:
      state_ = kGround;
      // Esc [ [ A..E give F1..F5; any other byte ends the sequence with no key.
      if (b >= 'A' && b <= 'E') out.push_back(KeyEvent(SpecialKey(kF1 + (b - 'A'), 0)));
      break;
    case kInPaste:
      break;
    case kUtf8:
      if ((b & 0xC0) != 0x80) {  // broken sequence: drop it, read b afresh
        state_ = kGround;
        Ground(b, out);
        break;
      }
      utf8_ = (utf8_ << 6) | (b & 0x3F);
      if (--utf8Need_ == 0) {
        state_ = kGround;
        // Overlong forms are caught by utf8Min_: E0 80 80 decodes to 0, below 0x800, and is
        // dropped; so are surrogates and values past U+10FFFF.
        bool valid = utf8_ >= utf8Min_ && utf8_ <= 0x10FFFF && !(utf8_ >= 0xD800 && utf8_ <= 0xDFFF);
        int ch = valid ? UnicodeToCp437(utf8_) : -1;
        // A CP437 code of 0x80 or above becomes a key with scan 0; ASCII results go through
        // TextKey for their scan codes, and control results are dropped.
        if (ch >= 0x80) out.push_back(KeyEvent(K(static_cast<uint8_t>(ch), 0)));
        else if (ch >= 0x20 && ch < 0x7F) TextKey(static_cast<uint32_t>(ch), 0, out);
      }
      break;
  }
}

void KeyDecoder::Ground(uint8_t b, std::vector<InputEvent>& out) {
  if (b == 0x1B) {
    state_ = kAfterEsc;
    return;
  }
  if (b < 0x20 || b == 0x7F) {
    out.push_back(KeyEvent(ControlKey(b)));
    return;
  }
  if (b < 0x7F) {
    TextKey(b, 0, out);
    return;
  }
  // UTF-8 lead bytes; stray continuation bytes and invalid leads are dropped.
  if (b >= 0xC2 && b <= 0xDF) {
    utf8_ = b & 0x1F, utf8Need_ = 1, utf8Min_ = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    utf8_ = b & 0x0F, utf8Need_ = 2, utf8Min_ = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    utf8_ = b & 0x07, utf8Need_ = 3, utf8Min_ = 0x10000;
  } else {
    return;
  }
  state_ = kUtf8;
}

void KeyDecoder::EscByte(uint8_t b, std::vector<InputEvent>& out) {
  seq_.clear();
  overflow_ = false;
  if (b == '[') {
    state_ = kCsi;
    return;
  }
  if (b == 'O') {
    state_ = kSs3;
    return;
  }
  state_ = kGround;
  // Alt with a printable character gives char 0, the Alt scan and the shift the character needs:
  // Esc A is Alt-A with shift.
  if (b > 0x20 && b < 0x7F) {  // Alt with a character key
    out.push_back(KeyEvent(K(0, AltScan(b), AsciiScan(b).shift)));
    return;
  }
  switch (b) {
    // Alt-Backspace and Alt-Enter keep the plain scan code with char 0.
    case 0x7F: case kBackspace: out.push_back(KeyEvent(K(0, kScanBackspace))); return;  // Alt-Backspace
    case kEnter: out.push_back(KeyEvent(K(0, kScanEnter))); return;                     // Alt-Enter
    case kTab: out.push_back(KeyEvent(K(0, kScanAltTab))); return;
    default: break;
  }
  // Anything else: the Esc was a key of its own.
  out.push_back(KeyEvent(K(kEsc, kScanEsc)));
  // The byte after the lone Esc is then read as if the Esc had ended on its own.
  Ground(b, out);
}

void KeyDecoder::CsiByte(uint8_t b, std::vector<InputEvent>& out) {
  if (seq_.empty() && !overflow_) {
    // M and [ have these meanings only as the first byte after Esc [.
    if (b == 'M') {  // X10 mouse report: three raw bytes follow
      state_ = kX10Mouse;
      x10Count_ = 0;
      return;
    }
    if (b == '[') {  // Linux console F1-F5: Esc [ [ A..E
      state_ = kLinuxFn;
      return;
    }
  }
  // A control byte or a non-ASCII byte aborts the sequence; Reset drops it and b is read afresh in
  // ground state.
  if (b < 0x20 || b >= 0x7F) {  // not part of a sequence: drop what was read
    Reset();
    Ground(b, out);
    return;
  }
  bool privateMarker = !seq_.empty() && seq_[0] >= 0x3C && seq_[0] <= 0x3F;
  // With a private marker '$' is an intermediate byte instead, as in the report CSI ? 2004 ; 1 $
  // y.
  bool isFinal = (b >= 0x40 && b <= 0x7E) || (b == '$' && !privateMarker);  // rxvt Shift: "Esc [ 2 $"
  if (!isFinal) {
    if (seq_.size() < kMaxSequence) seq_ += static_cast<char>(b);
    else overflow_ = true;
    return;
  }
  state_ = kGround;
  if (!overflow_) DispatchCsi(b, out);
  seq_.clear();
  overflow_ = false;
}

void KeyDecoder::Ss3Byte(uint8_t b, std::vector<InputEvent>& out) {
  if (b < 0x20 || b >= 0x7F) {
    Reset();
    Ground(b, out);
    return;
  }
  // SS3 keeps digits and ; : < = > ? as parameters; a final byte from 0x20 to 0x2F ends the
  // sequence without a key.
  if (b >= 0x30 && b <= 0x3F) {
    if (seq_.size() < kMaxSequence) seq_ += static_cast<char>(b);
    else overflow_ = true;
    return;
  }
  state_ = kGround;
  if (!overflow_ && b >= 0x40) DispatchSs3(b, out);
  seq_.clear();
  overflow_ = false;
}

// Example: "1;5" gives {1, 5}, ";5" gives {-1, 5} and "1:2;3" gives {1, 3}; each value is capped
// at 100000.
std::vector<int> KeyDecoder::Params() const {
  std::vector<int> params;
  int value = -1;  // -1: empty parameter
  bool sub = false;
  for (char c : seq_) {
    if (c >= '0' && c <= '9') {
      if (!sub) value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 100000);
    } else if (c == ';') {
      params.push_back(value);
      value = -1;
      sub = false;
    } else if (c == ':') {
      sub = true;  // only the first sub-parameter counts
    }
  }
  params.push_back(value);
  return params;
}

void KeyDecoder::DispatchCsi(uint8_t final, std::vector<InputEvent>& out) {
  char marker = (!seq_.empty() && seq_[0] >= 0x3C && seq_[0] <= 0x3F) ? seq_[0] : 0;
  bool hasIntermediate = std::any_of(seq_.begin(), seq_.end(), [](char c) { return c >= 0x20 && c <= 0x2F; });
  std::vector<int> p = Params();
  // A missing or empty parameter takes dflt.
  auto param = [&](size_t i, int dflt) { return i < p.size() && p[i] >= 0 ? p[i] : dflt; };

  if (marker == '<') {
    // SGR mouse report CSI < button ; col ; row M for a press or m for a release; any other shape
    // is ignored.
    if ((final == 'M' || final == 'm') && p.size() == 3 && !hasIntermediate)
      Mouse(param(0, 0), param(1, 1), param(2, 1), final == 'm', out);
    return;
  }
  if (marker == '?') {
    // DECRPM: mode 2026 (synchronized output) or 2004 (bracketed paste) is known
    // to the terminal.
    const int mode = param(0, 0);
    if (final == 'y' && seq_.find('$') != std::string::npos &&
        (mode == kSyncOutputMode || mode == kPasteMode)) {
      int state = param(1, 0);
      // States 1, 2 and 3 are taken as the terminal knowing the mode; any other state emits
      // nothing.
      if (state == 1 || state == 2 || state == 3) {
        InputEvent e;
        e.kind = mode == kPasteMode ? InputEvent::kPasteMarks : InputEvent::kSyncOutput;
        out.push_back(e);
      }
    }
    return;
  }
  // Other private-marker sequences and any with intermediate bytes are ignored.
  if (marker || hasIntermediate) return;

  int key = LetterKey(final);
  if (key >= 0) {
    // Example: CSI 1 ; 5 A is Ctrl-Up; a bare CSI A has no second parameter, so the default 1
    // gives no modifiers.
    out.push_back(KeyEvent(SpecialKey(key, Modifiers(param(1, 1)))));
    return;
  }
  switch (final) {
    case 'Z':
      out.push_back(KeyEvent(K(0, kScanShiftTab, true)));
      return;
    case 'a': case 'b': case 'c': case 'd': {  // rxvt Shift-arrows
      static constexpr int kArrows[] = {kUp, kDown, kRight, kLeft};
      out.push_back(KeyEvent(SpecialKey(kArrows[final - 'a'], kShift)));
      return;
    }
    case '~': case '$': case '^': case '@': {
      int code = param(0, 0);
      // Only a bare CSI 200 ~ opens a paste; 200 with more parameters is not a paste start.
      if (final == '~' && code == kPasteStartCode && p.size() == 1) {
        state_ = kInPaste;
        paste_.clear();
        pasteTooLong_ = false;
        pasteUnmapped_ = 0;
        endMatched_ = 0;
        afterCr_ = false;
        pasteUtf8Need_ = 0;
        return;
      }
      if (final == '~' && code == 27 && p.size() >= 3) {  // modifyOtherKeys: CSI 27 ; mod ; code ~
        // Example: CSI 27 ; 5 ; 97 ~ is Ctrl with 'a', which TextKey turns into char 1.
        TextKey(static_cast<uint32_t>(param(2, 0)), Modifiers(param(1, 1)), out);
        return;
      }
      int k = TildeKey(code);
      if (k < 0) return;
      // Following rxvt, a '$' final means Shift, '^' means Ctrl and '@' means Ctrl and Shift.
      int mods = final == '~' ? Modifiers(param(1, 1))
                 : final == '$' ? kShift
                 : final == '^' ? kCtrl
                                : kCtrl | kShift;
      out.push_back(KeyEvent(SpecialKey(k, mods)));
      return;
    }
    case 'u':  // fixterms / kitty: CSI code ; mod u
      TextKey(static_cast<uint32_t>(param(0, 0)), Modifiers(param(1, 1)), out);
      return;
    default:
      return;  // unknown: ignored
  }
}

void KeyDecoder::DispatchSs3(uint8_t final, std::vector<InputEvent>& out) {
  std::vector<int> p = Params();
  // The modifier may be the only parameter (Esc O 5 P) or the second one (Esc O 1 ; 5 P); with
  // none, p[0] is -1, which means no modifiers.
  int modParam = p.size() >= 2 ? p[1] : p[0];
  int mods = Modifiers(modParam);
  int key = LetterKey(final);
  if (key >= 0) {
    out.push_back(KeyEvent(SpecialKey(key, mods)));
    return;
  }
  if (final >= 'a' && final <= 'd') {  // rxvt Ctrl-arrows
    static constexpr int kArrows[] = {kUp, kDown, kRight, kLeft};
    out.push_back(KeyEvent(SpecialKey(kArrows[final - 'a'], kCtrl)));
    return;
  }
  if (final == 'M') {  // keypad Enter
    out.push_back(KeyEvent(K(kEnter, kScanEnter)));
    return;
  }
  // Keypad in application mode: j..y are * + , - . / 0-9; X is =.
  static constexpr char kPad[] = "*+,-./0123456789";
  // Indexed from 'j': 'j' gives '*', 'p' gives '0' and 'y' gives '9'.
  if (final >= 'j' && final <= 'y') TextKey(static_cast<uint8_t>(kPad[final - 'j']), 0, out);
  else if (final == 'X') TextKey('=', 0, out);
}

void KeyDecoder::PasteByte(uint8_t b) {
  const bool cr = b == '\r';
  const bool lf = b == '\n';
  if (pasteUtf8Need_ > 0) {
    if ((b & 0xC0) == 0x80) {
      pasteUtf8_ = (pasteUtf8_ << 6) | (b & 0x3F);
      if (--pasteUtf8Need_ == 0) {
        const uint32_t cp = pasteUtf8_;
        if (cp >= pasteUtf8Min_ && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF))
          PasteChar(cp);
      }
      return;
    }
    // A broken multi-byte character is dropped, and b is then handled below as a new byte.
    pasteUtf8Need_ = 0;  // a broken sequence is dropped; b is read afresh
  }
  // CR LF gives one newline; CR alone and LF alone each give one too.
  if (lf && afterCr_) {
    afterCr_ = false;
    return;
  }
  afterCr_ = cr;
  if (cr || lf) {
    PasteChar('\n');
  } else if (b == kTab) {
    // A tab becomes a space.
    PasteChar(' ');
  } else if (b >= 0x20 && b < 0x7F) {
    PasteChar(b);
  } else if (b >= 0xC2 && b <= 0xDF) {
    pasteUtf8_ = b & 0x1F, pasteUtf8Need_ = 1, pasteUtf8Min_ = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    pasteUtf8_ = b & 0x0F, pasteUtf8Need_ = 2, pasteUtf8Min_ = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    pasteUtf8_ = b & 0x07, pasteUtf8Need_ = 3, pasteUtf8Min_ = 0x10000;
  }
  // Any other control byte, and a stray continuation byte, is dropped.
}

void KeyDecoder::PasteChar(uint32_t code) {
  std::optional<std::string> text;
  if (code < 0x80) text = std::string(1, static_cast<char>(code));
  else text = PastedText(code);
  if (!text) {
    // Only the first character without a mapping is kept, for the event to report.
    if (pasteUnmapped_ == 0) pasteUnmapped_ = code;
    return;
  }
  // The limit counts bytes of CP437 text; a character whose text would pass it is dropped and the
  // paste is marked too long.
  if (paste_.size() + text->size() > kPasteLimit) {
    pasteTooLong_ = true;
    return;
  }
  paste_ += *text;
}

void KeyDecoder::EndPaste(std::vector<InputEvent>& out) {
  InputEvent e;
  e.kind = InputEvent::kPaste;
  e.text = std::move(paste_);
  e.tooLong = pasteTooLong_;
  e.unmapped = pasteUnmapped_;
  out.push_back(std::move(e));
  paste_.clear();
  state_ = kGround;
  endMatched_ = 0;
}

void KeyDecoder::TextKey(uint32_t code, int mods, std::vector<InputEvent>& out) {
  bool shift = mods & kShift;
  Key k;
  // code comes from a plain byte, a CSI u report or a modifyOtherKeys report, with mods already
  // turned into Mod bits.
  if (code == kTab) {
    k = (mods & kCtrl)  ? K(0, kScanCtrlTab)
        : (mods & kAlt) ? K(0, kScanAltTab)
        : shift         ? K(0, kScanShiftTab, true)
                        : K(kTab, kScanTab);
  } else if (code == kEnter) {
    k = (mods & kCtrl)  ? K(kCtrlEnter, kScanEnter)
        : (mods & kAlt) ? K(0, kScanEnter)
                        : K(kEnter, kScanEnter, shift);
  } else if (code == kEsc) {
    k = (mods & kAlt) ? K(0, kScanEsc) : K(kEsc, kScanEsc);
  } else if (code == 127 || code == kBackspace) {
    k = (mods & kCtrl)  ? K(kCtrlBackspace, kScanBackspace)
        : (mods & kAlt) ? K(0, kScanBackspace)
                        : K(kBackspace, kScanBackspace);
  } else if (code >= 0x20 && code < 0x7F) {
    uint8_t c = static_cast<uint8_t>(code);
    // Shift with a lower-case letter types the capital, so the scan code and the shift come from
    // the capital.
    if (shift && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    AsciiKey a = AsciiScan(c);
    if (mods & kCtrl) {
      // A Ctrl letter keeps its low five bits: 'A' or 'a' gives 1.
      if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
        k = K(static_cast<uint8_t>(c & 0x1F), a.scan, shift);
      } else {
        switch (c) {
          case '[': k = K(kEsc, ScanOf('[')); break;
          case '\\': k = K(kCtrlBackslash, ScanOf('\\')); break;
          case ']': k = K(kCtrlRightBracket, ScanOf(']')); break;
          case '6': case '^': k = K(kCtrlCaret, ScanOf('6')); break;
          case '-': case '_': k = K(kCtrlUnderscore, ScanOf('-')); break;
          // Ctrl-2 and Ctrl-@ give char 0 on the key of the digit 2.
          case '2': case '@': k = K(0, kScan2); break;
          case ' ': k = K(' ', kScanSpace); break;
          default: return;  // no Ctrl form on the PC
        }
      }
    } else if (mods & kAlt) {
      k = K(0, AltScan(c), a.shift || shift);
    } else {
      k = K(c, a.scan, a.shift || shift);
    }
  } else if (code >= 0x80) {
    int ch = UnicodeToCp437(code);
    // A code that has no CP437 form of 0x80 or above gives no key.
    if (ch < 0x80) return;
    k = K(static_cast<uint8_t>(ch), 0);
  } else {
    return;
  }
  out.push_back(KeyEvent(k));
}

void KeyDecoder::Mouse(int code, int col, int row, bool release, std::vector<InputEvent>& out) {
  // The cell as reported, also outside the 80x25 screen of a larger window.
  row = std::max(row, 1);
  col = std::max(col, 1);
  if (code & 128) return;  // extra buttons
  // Bit 64 marks the wheel: low bits 0 are up and 1 are down, each notch gives kWheelKeys arrow
  // keys flagged as wheel keys, and wheel releases are ignored.
  if (code & 64) {         // wheel
    if (release) return;
    int dir = code & 3;
    if (dir > 1) return;   // sideways
    Key key = SpecialKey(dir == 0 ? kUp : kDown, 0);
    key.wheel = true;
    for (int i = 0; i < kWheelKeys; ++i) out.push_back(KeyEvent(key));
    return;
  }
  int which = code & 3;
  // A button report is no move of its own: the button event carries the cell, and
  // the driver moves the pointer only when that cell is a new one.
  if ((code & 32) || which == 1) {  // motion; the middle button only moves
    InputEvent move;
    move.kind = InputEvent::kMouseMove;
    move.row = row;
    move.col = col;
    out.push_back(move);
    return;
  }
  auto button = [&](int b, bool down) {
    InputEvent e;
    e.kind = InputEvent::kMouseButton;
    e.button = b;
    e.down = down;
    e.row = row;
    e.col = col;
    out.push_back(e);
    if (down) buttonsDown_ |= 1 << b;
    else buttonsDown_ &= ~(1 << b);
  };
  // Code 3 names no button, so every button that was recorded as down, of the two tracked, is
  // released.
  if (which == 3) {  // release without a button named: release what is down
    for (int b = 0; b < 2; ++b)
      if (buttonsDown_ & (1 << b)) button(b, false);
    return;
  }
  // Low bits 0 give button 0 and low bits 2 give button 1; bits 1 and 3 were handled above.
  button(which == 0 ? 0 : 1, !release);
}

}  // namespace platform
