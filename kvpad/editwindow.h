// The edit window: its settings and place, the state it keeps between events, and
// the Editor that handles them.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "kvpad/support.h"
#include "platform/events.h"
#include "platform/palette.h"

namespace kvpad {

// The last column the cursor keys and the mouse put the cursor on, and the widest
// right margin; a line holds one character more.
constexpr int kMaxCol = 255;
// The narrowest right margin.
constexpr int kMinMargin = 10;

// Status values.
constexpr int StatusNormal = 0;
constexpr int MemoryLow = 1;
constexpr int WrapOverflow = 2;

// How a block is marked: a rectangle of columns, or running text from one place
// to another.
enum class MarkMode { Column, Sentence };

// Memory model of the editor: the store that holds every text of the program,
// the reserve it keeps, and the far memory left for the paste buffer.
constexpr long TextMemoryBytes = 262144;
constexpr long MemoryReserve = 1280;
constexpr long FarMemoryBytes = 300000;
constexpr long ColumnCaptureHeadroom = 50000;
constexpr long SentenceCaptureHeadroom = 40000;
constexpr long MaxColumnCells = 65536;

// How a line of the text ends (EditorState::lineEnds, one per line). A hard end
// is one the file had or the user typed with Enter: the word wrap never takes it
// away or carries text across it. A soft end is one the wrap made; it holds the
// blanks the wrap took out where it broke the line (none where it cut a word
// longer than the line), and a join across it puts them back.
enum LineEnd : uint8_t {
  EndHard = 0,       // typed, or a line the editor made: written in the file's style
  EndCrLf = 2,       // as the file had them
  EndLf,
  EndNone,           // the file's last line, which had no line end
  EndSoftBase = 8,   // made by the word wrap: EndSoftBase + the blanks taken out
  EndSoft = EndSoftBase + 1,  // a break at one blank
};
constexpr int kMostSoftBlanks = 255 - EndSoftBase;
constexpr bool IsSoftEnd(uint8_t end) { return end >= EndSoftBase; }
constexpr int SoftBlanks(uint8_t end) { return IsSoftEnd(end) ? end - EndSoftBase : 0; }
// A soft end holds at most kMostSoftBlanks blanks; the caller keeps the others.
constexpr uint8_t SoftEndOf(int blanks) {
  return static_cast<uint8_t>(EndSoftBase + (blanks < 0 ? 0 : blanks > kMostSoftBlanks ? kMostSoftBlanks : blanks));
}

// A place in the text: line and column, both from 1. Screen cells are ScreenCell.
struct TextPos {
  int line = 1, col = 1;
  bool operator==(const TextPos&) const = default;
};

// A line of the text with its end.
struct TextLine {
  std::string text;
  uint8_t end = EndHard;
};

struct EditWindow {
  int Height = 0;
  int Width = 0;
  int RightMargin = 0;
  int TabWidth = 0;
  int TextAreaAttr = 0;
  int ScreenLeft = 0;
  int ScreenTop = 0;
  TextPos view;               // shown in the text area's top-left cell
  TextPos cursor;
  int PasteFirstLine = 0;
  int PasteFirstCol = 0;
  int PasteLastLine = 0;
  int PasteLastCol = 0;
  MarkMode PasteMode = MarkMode::Sentence;
  bool BlockShown = false;
  bool Modified = false;
  int LineCount = 0;
  int Status = 0;
};

struct Block {
  int firstLine = 0, firstCol = 0, lastLine = 0, lastCol = 0;
};

enum class DragMode {
  None, Mark, Arrow, VerticalThumb, HorizontalThumb, Move, ResizeLowerRight, ResizeTopLeft,
  Margin
};

// Where an auto-repeating press sits.
enum class RepeatTarget { None, LineUp, LineDown, VerticalTrack, ColumnLeft, ColumnRight,
                          HorizontalTrack };

// History of edits: at most UndoBytes of steps; the oldest go first.
constexpr size_t UndoBytes = 4 << 20;

// What an undo or redo puts back besides the text.
struct UndoView {
  int cursorLine = 1, cursorCol = 1, topLine = 1, firstCol = 1;
  int rightMargin = 70, lastWrapMargin = 70;
  bool modified = false;
  int lineCount = 0;
};

// Steps that go on taking the edits that follow: the characters typed on one
// line, the characters deleted on one line (Del, Backspace), the moves of one drag
// of the margin icon.
enum class UndoGroup { None, Typing, Deleting, Margin };

// One edit: lines first.. of the text before and after it (with their ends).
struct UndoStep {
  int first = 1;
  std::vector<std::string> before, after;
  std::vector<uint8_t> beforeEnds, afterEnds;
  UndoView beforeView, afterView;
  UndoGroup group = UndoGroup::None;  // still open to the next edit of its group
  int groupLine = 0;                  // typing, deleting: the cursor's line after the last key
  double lastTime = 0;                // seconds since midnight of its last edit
  size_t bytes = 0;
};

struct UndoHistory {
  std::deque<UndoStep> undo;
  std::vector<UndoStep> redo;
  size_t bytes = 0;                   // of both lists
  bool limitSaid = false;             // the notice that old steps went is out
  // The text as the last step left it (each edit is what differs from it).
  bool ready = false;
  LineArray lines;
  std::vector<uint8_t> ends;
  int margin = 70;
};

// State kept by the window between events.
struct EditorState {
  bool insert = true;         // typing inserts; after Ins it overwrites
  int lowestTextCode = 32;
  std::string baseRuler;
  std::string shownRuler;
  CellBuffer screenCopy;      // the whole screen as it was at the last start
  bool haveScreenCopy = false;
  Rect frame;                 // frame rectangle last drawn
  bool frameDrawn = false;
  int frameAttr = 0;
  int highlightAttr = platform::kBlackOnLightGrey;

  // What the bottom border and the scroll bars show now (-1: nothing known).
  int lineShown = -1;
  int colShown = -1;
  int firstColShown = -1;
  int vThumbShown = -1;       // row offset of the vertical thumb
  int hThumbShown = -1;       // column offset of the horizontal thumb
  int positionCells = 0;      // cells the line and column take in the bottom border

  bool lineEdited = false;
  int editedLine = 0;
  bool redrawDue = false;
  int lastWrapMargin = 70;    // margin of the last full word wrap
  bool keyRefused = false;    // a key found no room: a line of 256 characters, or no line left

  // The paste that came as one (Input::Kind::Paste): its text (CP437, lines ended by
  // '\n'), whether it was longer than a paste may be, and a character it held that
  // has no CP437 code (0: none).
  struct Pasted {
    std::string text;
    bool tooLong = false;
    uint32_t unmapped = 0;
  } paste;

  // Block marking.
  bool shiftKey = false;      // the key read last counts as with Shift (Ctrl-V: Shift-Ins)
  bool markKeys = false;      // after Ctrl-T: the cursor keys mark as with Shift
  bool marking = false;
  bool markJustStarted = false;
  int anchorLine = 0, anchorCol = 0, anchorTop = 0, anchorFirstCol = 0;
  MarkMode mode = MarkMode::Column;
  Block block;

  // Paste buffer (corners and mode are in the record).
  std::string pasteRows;      // columns: n records of width w; sentences: middle lines + CR LF
  std::string firstPartial;
  std::string lastPartial;
  int pasteRowCount = 0;
  int pasteWidth = 0;
  long pasteSize = 0;

  // Mouse drag.
  DragMode drag = DragMode::None;
  int dragRow = 0, dragCol = 0;   // pointer cell at the last action
  RepeatTarget repeat = RepeatTarget::None;
  double lastRepeat = 0;
  double repeatDelay = 0;
  double lastEdgeScroll = 0;

  // The end of each line, elements 0..MaxLines as the text's (element 0 unused).
  std::vector<uint8_t> lineEnds = std::vector<uint8_t>(MaxLines + 1, EndHard);
  // The ends of a sentence block's lines, but the last one's.
  std::vector<uint8_t> pasteEnds;

  UndoHistory history;
  size_t undoLimit = UndoBytes;  // a field so that tests can shrink it

  // A message for the program's status row (taken and cleared by the program).
  std::string notice;

  // Memory model (fields so that tests can shrink them).
  long textMemory = TextMemoryBytes;
  long farMemoryFree = FarMemoryBytes;
};

// What an event did: the window took it (or nothing came), or it is a key the
// program acts on.
enum class Outcome {
  Nothing,          // no event, or the mouse did nothing
  Handled,          // the window took it
  Save,             // F2
  NextColours,      // F3
  PreviousColours,  // F4
  Print,            // F5
  Find,             // Ctrl-F: the text to find is asked for (not taken as text)
  FindAgain,        // Ctrl-G (not taken as text), F6
  Leave,            // Esc
};

// The edit window on its text: opened in a frame, it handles one event at a time.
class Editor {
 public:
  LineArray lines = LineArray(MaxLines + 1);
  EditWindow window;
  EditorState state;

  // Opens the window in the frame (borders included; at least the smallest window,
  // cut to the screen) over the screen as it is, which it keeps to put back where
  // the frame moves away. Opened again, it keeps the text, the place and the history.
  void Open(const Rect& frame);
  // A key or a paste taken from the queue.
  Outcome Handle(const platform::Event& event);
  // No key waits: what the mouse does (a press, a drag, a held arrow); the screen
  // brought up to date.
  Outcome Poll();
};

}  // namespace kvpad
