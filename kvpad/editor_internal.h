// Shared between the units of the edit window (window, keys, word wrap, blocks,
// mouse, help box). Not for the program.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "kvpad/editwindow.h"
#include "kvpad/framelayout.h"

namespace kvpad {

// The window's parts as the units of the window work on them: the text, the
// settings and place, the state.
struct Edit {
  LineArray& lines;
  EditWindow& w;
  EditorState& s;

  std::string& Line(int n) { return lines[n]; }
  std::string& CursorLineText() { return lines[w.cursor.line]; }
  int Length(int n) const { return static_cast<int>(lines[n].size()); }
  uint8_t& End(int n) { return s.lineEnds[n]; }
  // The wrap may carry text across the end of line n, and the fill pass pull it up.
  bool SoftEnd(int n) const { return IsSoftEnd(s.lineEnds[n]); }
};

constexpr unsigned char ParagraphMark = 20;

// What reaches the window in one step.
struct Input {
  enum class Kind : uint8_t {
    None,       // nothing came
    Key,        // `key`: a character, or character 0 and the scan code
    Paste,      // its text in EditorState::paste
    Mouse,      // the mouse moved the cursor, the view or the window
    MarkPress,  // a press in the text while marking: the block so far is captured
    Used,       // taken up before the keys saw it (Ctrl-T, Esc ending a mark, a cut)
  };
  Kind kind = Kind::None;
  std::string key;

  static Input OfKey(std::string k) { return {Kind::Key, std::move(k)}; }
  bool Empty() const { return kind == Kind::None; }
  bool Is(std::string_view k) const { return kind == Kind::Key && key == k; }
  // A key of one character (typed text or a control key).
  bool IsCharacter() const { return kind == Kind::Key && key.size() == 1; }
};

// Window (editwindow.cpp)
void BuildShownRuler(Edit& e);
void DrawWindow(Edit& e);
void WriteRuler(Edit& e);
void KeepCursorInView(Edit& e);
void Redraw(Edit& e);
// Where the cursor left the window: up, down, left or right.
enum class Toward { Up, Down, Left, Right };
// Scrolls the view by as much as the cursor left it that way (the cursor kept
// to lines 1..MaxLines and columns 1..kMaxCol first).
void ScrollStep(Edit& e, Toward way);
void SetCursorShape(Edit& e);
void PlaceCursor(Edit& e);
// Rewrites the cursor's row of the window from the view's first column.
void RewriteCursorRow(Edit& e, int attr);
long FreeTextMemory(Edit& e);
void MemoryGuard(Edit& e);
int VerticalThumb(const Edit& e);
int HorizontalThumb(const Edit& e);

// Keys (editkeys.cpp)
void ProcessKey(Edit& e, const Input& in);
// Line operations; InsertLine refuses (false) when every line is in use. A line
// goes with its end: the inserted one gets `end`; DeleteLine takes line n and its
// end away, and the caller says what end the line before keeps.
bool InsertLine(Edit& e, int n, const std::string& text, uint8_t end = EndHard);
void DeleteLine(Edit& e, int n);
void MarkLineEdited(Edit& e);

// Word wrap (wordwrap.cpp)
int SentenceGap(std::string_view text);
void ReformatFrom(Edit& e, int n);
// Returns the line at which the fill pass stopped.
int FillFrom(Edit& e, int n);
// Wraps the paragraphs from line n to line `last` (as it moves) again, each as a
// whole.
void ReformatAll(Edit& e, int n, int last = MaxLines);

// Blocks (blocks.cpp)
void BlockChecks(Edit& e, Input& in, bool fromKeyboard);
void PaintHighlight(Edit& e);
void SwitchToSentenceMode(Edit& e);
void EndMarking(Edit& e);
bool Capture(Edit& e);
void Cut(Edit& e);
void Paste(Edit& e);

// Mouse (editmouse.cpp)
void PollMouse(Edit& e, Input& in);

// Undo and redo (undo.cpp)
UndoView CurrentView(const Edit& e);
// Takes the text as it is now as the start of the history (once).
void StartHistory(Edit& e);
// Records what an action changed since the last step: a step of its own, or part of
// the last one when it goes on that step's group (group), or when it only took the
// trailing blanks off a line that step edited (mayTrim: the action was no edit).
struct EditRecord {
  UndoView before;          // the view before the action
  UndoGroup group = UndoGroup::None;
  bool closeGroup = false;  // the group ends with this action (a blank typed)
  bool mayTrim = false;
};
void RecordEdit(Edit& e, const EditRecord& record);
// Ends the open group of that kind: the next edit is a step of its own.
void CloseGroup(Edit& e, UndoGroup group);
void Undo(Edit& e);
void Redo(Edit& e);

// Help box (helpbox.cpp)
void HelpBox(Edit& e);

}  // namespace kvpad
