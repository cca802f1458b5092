#include "toolkit/lineedit.h"

#include <algorithm>
#include <cstdio>

#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

// The console bell.
constexpr int kBellFrequency = 896;
constexpr double kBellTicks = 2;

using namespace platform::keys;


int ClassOf(unsigned char c) {
  if (c == ' ') return kAllowSpace;
  if (c >= 128) return kAllowHigh;
  if (c >= '0' && c <= '9') return kAllowDigits;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return kAllowLetters;
  return kAllowOther;
}

class LineEditor {
 public:
  LineEditor(std::string& field, int length, const EditOptions& options)
      : field_(field),
        width_(static_cast<int>(field.size())),
        length_(std::clamp(length, 0, width_)),
        allowed_(options.allowed & 0xFF),
        mustFill_(options.mustFill),
        attr_(options.attr),
        options_(options) {
    auto& v = platform::Video();
    originRow_ = v.cursorRow;
    originCol_ = v.cursorCol;
    savedStart_ = v.cursorStart;
    savedEnd_ = v.cursorEnd;
    savedVisible_ = v.cursorVisible;
    p_ = std::clamp(options.start, 0, length_);
  }

  // Runs until a key ends editing; returns the exit key.
  int Run() {
    Draw();
    PlaceCursor();
    SetShape();
    platform::ShownScreen screen;
    for (;;) {
      platform::Event in = Next();
      HideNote();
      if (in.kind == platform::EventKind::kPaste) {
        Paste(in);
        PlaceCursor();
        continue;
      }
      platform::Key key = in.key;
      bool prefix = false;
      if (key.ch == kCtrlQ) {
        prefix = true;
        in = Next();
        if (in.kind == platform::EventKind::kPaste) {
          Paste(in);
          PlaceCursor();
          continue;
        }
        key = in.key;
      }
      const int exitKey = key.ch == 0 ? Extended(key.scan) : Character(key.ch, prefix);
      if (exitKey != 0) {
        if (!mustFill_ || length_ >= width_) {
          Restore();
          // The keys that came with this one in a burst were a paste the terminal
          // did not mark: they were not aimed at what comes next.
          platform::DropRestOfBurst();
          return exitKey;
        }
        Refuse();
      }
      PlaceCursor();
    }
  }

  int Length() const { return length_; }

 private:
  // The next key or paste. A key that had to be waited for starts a new burst;
  // keys that came without a pause (typing ahead, a paste the terminal did not
  // mark) belong to the burst of the one before them.
  platform::Event Next() {
    constexpr platform::Takes kKeysAndPastes{.pastes = true};
    platform::Event in;
    if (!platform::TakeEvent(in, kKeysAndPastes)) {
      beeped_ = false;
      in = platform::WaitEvent(kKeysAndPastes);
    }
    if (in.kind != platform::EventKind::kPaste) {
      platform::TookKey(in.key);
      if (in.key.ch == kGreyKeyPrefix && in.key.scan != 0) in.key.ch = 0;
    }
    return in;
  }

  // A paste gives its first line, typed, when all of it fits the field (room and
  // character classes); otherwise nothing of it is taken and it beeps once. One
  // that holds a character with no CP437 code says so, naming it, until the next
  // key or paste.
  void Paste(const platform::Event& in) {
    if (in.unmapped != 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(in.unmapped));
      ShowNote(std::string("Not pasted: ") + code + " has no character here");
      platform::Tone(kBellFrequency, kBellTicks);
      return;
    }
    const std::string line = in.text.substr(0, in.text.find('\n'));
    const int n = static_cast<int>(line.size());
    const bool insert = platform::InsertState();
    bool fits = !in.tooLong && in.unmapped == 0 &&
                (insert ? length_ + n <= width_ : p_ + n <= width_);
    for (unsigned char c : line)
      if (allowed_ != 0 && (ClassOf(c) & allowed_) == 0) fits = false;
    if (!fits) {
      platform::Tone(kBellFrequency, kBellTicks);
      return;
    }
    for (unsigned char c : line) Type(c);
  }

  // One beep for a burst of keys however many of them are refused: a paste of
  // letters into a number field beeps once.
  void Beep() {
    if (beeped_) return;
    beeped_ = true;
    platform::Tone(kBellFrequency, kBellTicks);
  }

  void Refuse() {
    if (options_.beepOnRefused) Beep();
  }

  // Returns an exit key, or 0 to go on.
  int Extended(int scan) {
    switch (scan) {
      case kScanDel: Delete(); break;
      case kScanIns: SetShape(); break;
      case kScanLeft: if (p_ > 0) --p_; break;
      case kScanRight: if (p_ < length_) ++p_; break;
      case kScanCtrlLeft: WordLeft(); break;
      case kScanCtrlRight: WordRight(); break;
      case kScanHome: p_ = 0; break;
      case kScanEnd: p_ = length_; break;
      case kScanCtrlEnd: ClearToEnd(); break;
      default:
        if (options_.exitOnExtended || (scan != 0 && scan == options_.exitScan)) return -scan;
        Refuse();
    }
    return 0;
  }

  int Character(int ch, bool prefix) {
    if (ch >= 32) {
      if (ch == kCtrlBackspace) {
        Backspace();
      } else {
        Type(static_cast<unsigned char>(ch));
      }
      return 0;
    }
    switch (ch) {
      case kBackspace: Backspace(); break;
      case kEnter: return kEnter;
      case kEsc: return kEsc;
      case kCtrlA: return Extended(kScanCtrlLeft);
      case kCtrlS: return Extended(prefix ? kScanHome : kScanLeft);
      case kCtrlD: return Extended(prefix ? kScanEnd : kScanRight);
      case kCtrlF: return Extended(kScanCtrlRight);
      case kCtrlG: return Extended(kScanDel);
      case kCtrlY:
        if (prefix) return Extended(kScanCtrlEnd);
        Refuse();
        break;
      case kCtrlV:
        platform::SetInsertState(!platform::InsertState());
        SetShape();
        break;
      case kCtrlE: return Extended(kScanUp);
      case kCtrlX: return Extended(kScanDown);
      case kCtrlR: return Extended(kScanPgUp);
      case kCtrlC: return Extended(kScanPgDn);
      default: Refuse();
    }
    return 0;
  }

  void Type(unsigned char c) {
    const bool insert = platform::InsertState();
    if (p_ >= width_) {
      // A full field in insert mode takes the key silently.
      if (!insert && options_.beepWhenFull) Beep();
      return;
    }
    if (allowed_ != 0 && (ClassOf(c) & allowed_) == 0) {
      Refuse();
      return;
    }
    if (insert) {
      if (length_ == width_) return;
      std::copy_backward(field_.begin() + p_, field_.begin() + length_,
                         field_.begin() + length_ + 1);
      ++length_;
    } else if (p_ >= length_) {
      ++length_;
    }
    field_[p_] = static_cast<char>(c);
    ++p_;
    Draw();
  }

  void Delete() {
    if (p_ >= length_) return;
    std::copy(field_.begin() + p_ + 1, field_.begin() + length_, field_.begin() + p_);
    field_[length_ - 1] = ' ';
    --length_;
    Draw();
  }

  void Backspace() {
    if (p_ == 0) {
      Refuse();
      return;
    }
    --p_;
    Delete();
  }

  void ClearToEnd() {
    std::fill(field_.begin() + p_, field_.begin() + length_, ' ');
    length_ = p_;
    Draw();
  }

  bool WordStart(int q) const { return field_[q] != ' ' && field_[q - 1] == ' '; }

  void WordLeft() {
    if (p_ == 0) return;
    int q = p_ - 1;
    while (q > 0 && !WordStart(q)) --q;
    p_ = q;
  }

  void WordRight() {
    if (p_ >= length_) return;
    int q = p_ + 1;
    while (q < length_ && !WordStart(q)) ++q;
    p_ = q;
  }

  void Draw() const {
    std::string shown = field_.substr(0, length_);
    shown.append(width_ - length_, options_.fillChar);
    PrintAt(shown, originRow_, originCol_, attr_);
  }

  void PlaceCursor() const {
    auto& v = platform::Video();
    v.cursorRow = originRow_;
    v.cursorCol = std::min(originCol_ + p_, platform::kScreenCols);
  }

  // Full block for insert, half block for overtype.
  static void SetShape() {
    auto& v = platform::Video();
    const bool insert = platform::InsertState();
    const int end = v.monochrome ? 13 : 7;
    v.cursorStart = insert ? 0 : (v.monochrome ? 10 : 4);
    v.cursorEnd = end;
    v.cursorVisible = true;
  }

  // The note goes two rows below the field (above it on the last rows), from the
  // field's column as far as it fits.
  void ShowNote(const std::string& text) {
    HideNote();
    const std::string shown = " " + text.substr(0, 78) + " ";
    const int row = originRow_ + 2 <= ScreenRows() ? originRow_ + 2 : std::max(1, originRow_ - 2);
    const int col = std::clamp(originCol_, 1, 81 - static_cast<int>(shown.size()));
    noteRect_ = {row, col, row, col + static_cast<int>(shown.size()) - 1};
    SaveRect(underNote_, noteRect_);
    PrintAt(shown, row, col, platform::colours::kLightRedOnWhite);
    noteShown_ = true;
  }
  void HideNote() {
    if (!noteShown_) return;
    RestoreRect(underNote_, noteRect_);
    noteShown_ = false;
  }

  void Restore() {
    HideNote();
    auto& v = platform::Video();
    v.cursorStart = savedStart_;
    v.cursorEnd = savedEnd_;
    v.cursorVisible = savedVisible_;
  }

  std::string& field_;
  const int width_;
  int length_;
  const int allowed_;
  const bool mustFill_;
  const int attr_;
  EditOptions options_;
  int originRow_ = 1, originCol_ = 1;
  int savedStart_ = 0, savedEnd_ = 0;
  bool savedVisible_ = true;
  int p_ = 0;
  bool beeped_ = false;  // for a key of the present burst
  CellBuffer underNote_;
  platform::Rect noteRect_{};
  bool noteShown_ = false;
};

}  // namespace

int EditLine(std::string& field, int& length, const EditOptions& options) {
  if (field.empty()) return 0;
  LineEditor editor(field, length, options);
  const int exitKey = editor.Run();
  length = editor.Length();
  return exitKey;
}

}  // namespace toolkit
