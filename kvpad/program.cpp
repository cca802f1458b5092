#include "kvpad/program.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "kvpad/find.h"
#include "kvpad/printjob.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/printer.h"
#include "platform/run_watch.h"
#include "platform/sound.h"

namespace kvpad {

const char* const KeyHelp = "ESC - Quit    F1 - Help    F2 - Save   F3/F4 - Color  F5 - Print";
const char* const ExitQuestion = "Would you like to SAVE this file before exiting Y-N";
const char* const TextFullNote = "Text full: kvpad holds 500 lines of up to 256 characters";

namespace {

constexpr int kPrinterPort = 1;
constexpr int kLowHz = 50;        // printing refused; the exit question
constexpr double kLowTicks = 2;
constexpr int kErrorHz = 1600;    // a save that failed
constexpr double kErrorTicks = 0.6;
constexpr uint32_t kUsageTicks = 91;  // about five seconds
constexpr int kFindLength = 50;       // characters of a text to find
constexpr int kNoteCol = 5;           // where the 70 columns of the status row begin
const std::string kFindPrompt = "Find: ";
constexpr int kMarkedAttr = platform::colours::kLightGreyOnBlack;  // the last text, as found before

using namespace platform::colours;
using namespace platform::keys;
using platform::dos::ErrorText;

// A note goes here while the window covers the status row.
constexpr int kLastRow = platform::kScreenRows;

// DOS ignores the trailing blanks of a file name.
std::string DosName(const std::string& fileSpec) { return TrimRight(fileSpec); }

bool FrameCovers(const PadProgram& pad, int row) {
  const auto& s = pad.Pad.state;
  return s.frameDrawn && row >= s.frame.top && row <= s.frame.bottom;
}

void WriteKeyHelp() {
  CenterLine(StatusRow, Blanks(70));
  CenterLine(StatusRow, KeyHelp);
}

void ClearNote(PadProgram& pad) {
  if (pad.NoteRow == StatusRow) {
    if (!FrameCovers(pad, StatusRow)) {
      WriteKeyHelp();
    } else {
      // The window came over the note: clear what is left of it beside the frame.
      const Rect& f = pad.Pad.state.frame;
      CellBuffer frameCells;
      SaveCells(frameCells, {StatusRow, f.left, StatusRow, f.right});
      WriteKeyHelp();
      RestoreCells(frameCells, {StatusRow, f.left, StatusRow, f.right});
    }
  } else if (pad.NoteRow == kLastRow) {
    const Rect lastRow{kLastRow, 1, kLastRow, platform::kScreenCols};
    if (pad.Pad.state.haveScreenCopy)
      RestoreStrip(pad.Pad.state.screenCopy, lastRow, platform::kScreenCols,
                   (kLastRow - 1) * platform::kScreenCols);
    else
      PrintAtRC(Blanks(platform::kScreenCols), kLastRow, 1, kLightGreyOnBlack);
  }
  pad.NoteRow = 0;
}

// A note goes on the status row, or on the last row while the window covers it.
void ShowNote(PadProgram& pad) {
  if (pad.PendingNote.empty()) return;
  ClearNote(pad);
  const int row = FrameCovers(pad, StatusRow) ? kLastRow : StatusRow;
  CenterLine(row, Blanks(70));
  CenterLine(row, pad.PendingNote);
  pad.NoteRow = row;
  pad.PendingNote.clear();
}

void Note(PadProgram& pad, const std::string& text, int hz, double ticks) {
  platform::Tone(hz, ticks);
  pad.PendingNote = text;
}

// A key the window had no room for is said on the status row, with one tone for
// all the keys that come without a pause (a paste). The note stays while they come.
void NoteRefusedKeys(PadProgram& pad, Outcome outcome) {
  if (pad.Pad.state.keyRefused) {
    pad.Pad.state.keyRefused = false;
    if (!pad.FullNoted) platform::Tone(kErrorHz, kErrorTicks);
    if (!pad.FullNoted || pad.NoteRow == 0) pad.PendingNote = TextFullNote;
    pad.FullNoted = true;
  } else if (outcome == Outcome::Nothing) {
    pad.FullNoted = false;  // a pause: the next refusal is news again
  }
}

// The window's frame: from row 3, column 5, the text 70 columns wide and as high
// as leaves the rows of the key help and the notes free.
constexpr Rect kWindowFrame{3, 5, 3 + (platform::kScreenRows - 6) + 1, 5 + 70 + 1};

void OpenWindow(PadProgram& pad) {
  auto& w = pad.Pad.window;
  w.RightMargin = 70;
  w.TabWidth = 4;
  PadMouseReset();
  MouseShow();
  pad.Pad.Open(kWindowFrame);
}

}  // namespace

void CenterLine(int row, const std::string& text) {
  const int col = std::max((80 - static_cast<int>(text.size())) / 2, 1);
  PrintAtRC(text, row, col, kWhiteOnBlack);
}

void ShowUsage() {
  for (auto& cell : platform::Video().cells) cell = platform::Cell{' ', kWhiteOnBlack};
  auto& v = platform::Video();
  v.cursorRow = 1;
  v.cursorCol = 1;
  CenterLine(10, " Command Line Data ERROR. Use as follows...");
  CenterLine(12, "KVPAD {filespec$}");
}

void LoadText(PadProgram& pad) {
  pad.Pad.lines.assign(MaxLines + 1, std::string());
  auto& ends = pad.Pad.state.lineEnds;
  ends.assign(MaxLines + 1, EndHard);
  pad.LoadedLines = 0;
  pad.EndMarks = 0;
  pad.LineEndStyle = "\r\n";
  const std::string name = DosName(pad.FileSpec);
  int error = 0;
  const int handle = OpenForCheck(name, error);
  if (handle < 0) {
    pad.Pad.lines[1] = " ";
    return;
  }
  CloseHandle(handle, error);
  // Reading stops after line 500 at the first non-empty line (the file is then
  // longer than the editor holds; the empty lines after the text do not count),
  // or when the text outgrows the editor's text memory.
  const long memory = pad.Pad.state.textMemory;
  int count = 0, lfEnds = 0, crLfEnds = 0;
  long bytes = 0;
  bool more = false, tooLarge = false;
  platform::dos::TextReadDetail detail;
  using platform::dos::TextLineEnd;
  const int rc = platform::dos::ReadTextLines(
      name, static_cast<size_t>(memory), [&](std::string& line, bool cut) {
        if (count == MaxLines) {
          more = !line.empty();
          return !more;
        }
        bytes += static_cast<long>(line.size());
        if (cut || bytes > memory) {
          tooLarge = true;
          return false;
        }
        pad.Pad.lines[++count] = std::move(line);
        switch (detail.lineEnd) {
          case TextLineEnd::kCrLf: ends[count] = EndCrLf; ++crLfEnds; break;
          case TextLineEnd::kLf: ends[count] = EndLf; ++lfEnds; break;
          case TextLineEnd::kNone: ends[count] = EndNone; break;
        }
        return true;
      },
      &detail);
  pad.LoadedLines = count;
  pad.EndMarks = detail.afterEnd ? 0 : detail.endMarks;
  if (lfEnds > crLfEnds) pad.LineEndStyle = "\n";
  // The end marks are written back as they were: they must fit as well.
  if (!tooLarge && !more && pad.EndMarks > memory - bytes) tooLarge = true;
  const bool afterEnd = detail.afterEnd;
  if (rc != 0) {
    pad.SaveRefusal = "Not saved: the file could not be read in full";
    pad.PendingNote = "The file could not be read (" + ErrorText(rc) + "): saving is off";
  } else if (more) {
    pad.SaveRefusal = "Not saved: the file has more than 500 lines";
    pad.PendingNote = "Only the first 500 lines are loaded: saving this file is off";
  } else if (tooLarge) {
    pad.SaveRefusal = "Not saved: the file does not fit in the editor's memory";
    pad.PendingNote = "The file is larger than the editor's " + std::to_string(memory / 1024) +
                      " KiB: " + std::to_string(count) + " lines loaded, saving is off";
  } else if (afterEnd) {
    // A save would drop what follows the end mark.
    pad.SaveRefusal = "Not saved: the file goes on after its end mark (Ctrl-Z)";
    pad.PendingNote = "Text after the end mark (Ctrl-Z) is not loaded: saving is off";
  }
}

int SavedLines(const PadProgram& pad) {
  // Every line up to the last non-empty one, so no text is left behind; unedited,
  // the empty lines the file ended with as well.
  const int last = LastNonEmpty(pad.Pad.lines, MaxLines);
  return !pad.Pad.window.Modified ? std::max(last, pad.LoadedLines) : last;
}

std::string FileBytes(const PadProgram& pad) {
  const auto& lines = pad.Pad.lines;
  const auto& ends = pad.Pad.state.lineEnds;
  const int last = SavedLines(pad);
  std::string bytes;
  for (int n = 1; n <= last; ++n) {
    bytes += lines[n];
    switch (ends[n]) {
      case EndCrLf: bytes += "\r\n"; break;
      case EndLf: bytes += '\n'; break;
      case EndNone:  // the file's last line had none; a line after it needs one
        if (n < last) bytes += pad.LineEndStyle;
        break;
      default: bytes += pad.LineEndStyle; break;
    }
  }
  bytes.append(static_cast<size_t>(pad.EndMarks), static_cast<char>(kCtrlZ));
  return bytes;
}

bool SaveText(PadProgram& pad) {
  if (!pad.SaveRefusal.empty()) {
    Note(pad, pad.SaveRefusal, kErrorHz, kErrorTicks);
    return false;
  }
  const std::string name = DosName(pad.FileSpec);
  std::string hostPath;
  if (platform::dos::ResolvePath(name, hostPath) == 0) {
    // An existing file that cannot be opened for writing is never replaced.
    int error = 0;
    const int handle = OpenForCheck(name, error);
    if (handle < 0) {
      Note(pad, "Not saved: " + ErrorText(error), kErrorHz, kErrorTicks);
      return false;
    }
    CloseHandle(handle, error);
  }
  std::string bytes = FileBytes(pad);
  const int rc = platform::dos::ReplaceFileBytes(name, bytes);
  if (rc != 0) {
    Note(pad, "Not saved: " + ErrorText(rc), kErrorHz, kErrorTicks);
    return false;
  }
  pad.StoredBytes = std::move(bytes);
  const int lines = SavedLines(pad);
  pad.PendingNote = "Saved " + std::to_string(lines) + (lines == 1 ? " line" : " lines");
  return true;
}

void PrintFile(PadProgram& pad) {
  const std::string name = DosName(pad.FileSpec);
  int error = 0;
  const int handle = OpenForCheck(name, error);
  if (handle < 0) {
    platform::Tone(kLowHz, kLowTicks);
    return;
  }
  CloseHandle(handle, error);
  // The file is read as the job goes: memory holds a block of it.
  FilePrintJob job;
  if (const int rc = job.Open(name); rc != 0) {
    Note(pad, "Not printed: " + ErrorText(rc), kLowHz, kLowTicks);
    return;
  }
  // While the printer keeps the job waiting the status row says so; Esc stops it.
  const int row = FrameCovers(pad, StatusRow) ? kLastRow : StatusRow;
  platform::SetRunHooks(
      {.progress = [&](platform::RunKind, const std::string&, int seconds) {
         CenterLine(row, Blanks(70));
         CenterLine(row, "Printing for " + std::to_string(seconds) + " s: Esc stops it");
         pad.NoteRow = row;
       },
       .ended = [&](platform::RunKind) { ClearNote(pad); }});
  const bool sent = platform::PrinterSendJob(kPrinterPort, [&](std::string& part) {
    if (job.Next(part)) return platform::JobPart::kMore;
    return job.Error() != 0 ? platform::JobPart::kFailed : platform::JobPart::kEnd;
  });
  platform::SetRunHooks({});
  if (sent) return;
  if (job.Error() != 0) Note(pad, "Not printed: " + ErrorText(job.Error()), kLowHz, kLowTicks);
  else Note(pad, "Printer not ready: nothing printed", kLowHz, kLowTicks);
}

bool AskFindText(PadProgram& pad, std::string& text) {
  ClearNote(pad);
  pad.PendingNote.clear();
  const int row = FrameCovers(pad, StatusRow) ? kLastRow : StatusRow;
  const int fieldCol = kNoteCol + static_cast<int>(kFindPrompt.size());
  auto& v = platform::Video();
  const bool cursorWasVisible = v.cursorVisible;
  size_t at = text.size();
  // The last text comes marked: a character typed (or pasted) replaces it, Backspace
  // and Del take it away, a cursor key unmarks it and Enter finds it again.
  bool marked = !text.empty();
  bool accepted = false;
  for (;;) {
    CenterLine(row, Blanks(70));
    PrintAtRC(kFindPrompt, row, kNoteCol, kWhiteOnBlack);
    PrintAtRC(Blanks(kFindLength), row, fieldCol, kBlackOnLightGrey);
    PrintAtRC(text, row, fieldCol, marked ? kMarkedAttr : kBlackOnLightGrey);
    v.cursorRow = row;
    v.cursorCol = fieldCol + static_cast<int>(at);
    v.cursorVisible = true;
    const platform::Event in = platform::WaitEvent({.pastes = true});
    if (in.kind == platform::EventKind::kPaste) {
      // Its first line, when it fits; else nothing of it.
      const std::string line = in.text.substr(0, in.text.find('\n'));
      if (in.tooLong || in.unmapped != 0 || text.size() + line.size() > static_cast<size_t>(kFindLength)) Beep();
      else text.insert(at, line), at += line.size();
      continue;
    }
    const platform::Key k = in.key;
    platform::TookKey(k);
    if (k.ch == kEnter) {
      accepted = !text.empty();
      break;
    }
    if (k.ch == kEsc) break;
    const bool typed = k.ch >= ' ' && k.ch != kCtrlBackspace;
    const bool deletes = k.ch == kBackspace || (k.ch == 0 && k.scan == kScanDel);
    if (marked && (typed || deletes)) {
      text.clear();
      at = 0;
      marked = false;
      if (deletes) continue;
    }
    if (k.ch == kBackspace) {
      if (at > 0) text.erase(--at, 1);
    } else if (typed) {
      if (text.size() < kFindLength) text.insert(at++, 1, static_cast<char>(k.ch));
      else Beep();  // the field is full: nothing typed is taken silently
    } else if (k.ch == 0) {
      switch (k.scan) {
        case kScanLeft: at = at > 0 ? at - 1 : 0; break;
        case kScanRight: at = std::min(at + 1, text.size()); break;
        case kScanHome: at = 0; break;
        case kScanEnd: at = text.size(); break;
        case kScanDel: if (at < text.size()) text.erase(at, 1); break;
        default: continue;  // no key of the field: the text stays marked
      }
      marked = false;
    }
  }
  v.cursorVisible = cursorWasVisible;
  pad.NoteRow = row;
  ClearNote(pad);
  return accepted;
}

void FindKey(PadProgram& pad, bool ask) {
  bool again = !ask;
  if (ask) {
    std::string text = pad.FindText;
    if (!AskFindText(pad, text)) return;
    // Asked again for the same text where it was found last: the next one.
    again = text == pad.FindText && pad.Pad.window.cursor.line == pad.FoundLine &&
            pad.Pad.window.cursor.col == pad.FoundCol;
    pad.FindText = text;
  }
  const FindResult found = FindNext(pad.Pad.lines, pad.Pad.window, pad.Pad.state, pad.FindText, again);
  if (!found.found) {
    Note(pad, "Not found: " + pad.FindText, kErrorHz, kErrorTicks);
    return;
  }
  pad.FoundLine = found.line;
  pad.FoundCol = found.col;
  if (found.wrapped) pad.PendingNote = "Past the end of the text: found from the top";
}

namespace {

// The answer to the exit question: 'Y' or 'N', or 0 when a key that leaves it
// unanswered ended it (Enter, Tab, Esc, an arrow). Other keys are not taken.
char ReadYesNoKey() {
  platform::Video().cursorVisible = true;
  // Leaving without saving: nothing typed before the question could be read
  // answers it.
  platform::ShownScreen question;
  question.Answerable();
  char answer = 0;
  for (;;) {
    const platform::Key k = platform::ReadKey();
    if (k.ch == 'Y' || k.ch == 'y' || k.ch == 'N' || k.ch == 'n') {
      answer = static_cast<char>(std::toupper(k.ch));
      break;
    }
    if (k.ch == kEnter || k.ch == kTab || k.ch == kEsc) break;
    if (k.ch == 0 && (k.scan == kScanDown || k.scan == kScanRight || k.scan == kScanUp ||
                      k.scan == kScanLeft || k.scan == kScanShiftTab))
      break;
  }
  platform::Video().cursorVisible = false;
  return answer;
}

}  // namespace

bool AskSaveOnExit(PadProgram& pad) {
  // Nothing to save: the text would be written as the file is.
  if (FileBytes(pad) == pad.StoredBytes) {
    pad.Pad.lines.clear();
    platform::Video().cursorVisible = false;
    return true;
  }
  platform::Tone(kLowHz, kLowTicks);
  // The console colours for later output (white on light grey) are the terminal's
  // own again once the program ends.
  pad.NoteRow = 0;
  CenterLine(StatusRow, Blanks(70));
  CenterLine(StatusRow, ExitQuestion);
  if (ReadYesNoKey() == 'Y' && !SaveText(pad)) {
    WriteKeyHelp();
    return false;
  }
  pad.Pad.lines.clear();
  platform::Video().cursorVisible = false;
  return true;
}

int RunKvpad(const std::string& commandLine, PadProgram& pad) {
  SelectBrightBackgrounds();
  const size_t start = commandLine.find_first_not_of(' ');
  if (start == std::string::npos) {
    ShowUsage();
    // The terminal gets its own screen back when the program ends, so the usage
    // stays up until a key is pressed or a few seconds have passed.
    const uint32_t shown = platform::TickCount();
    while (!platform::KeyWaiting() && platform::TickCount() - shown < kUsageTicks)
      platform::IdleWait();
    platform::FlushKeys();
    return 0;
  }
  pad.FileSpec = commandLine.substr(start);
  for (char& c : pad.FileSpec)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

  LoadText(pad);
  pad.StoredBytes = FileBytes(pad);
  WriteKeyHelp();
  pad.Pad.window.TextAreaAttr = kBlackOnLightGrey;  // the host's screen is always a colour one

  for (;;) {
    OpenWindow(pad);
    bool restart = false;
    while (!restart) {
      // After the window opened, so that its copy of the screen never holds a note.
      ShowNote(pad);
      platform::Event in;
      const bool took = platform::TakeEvent(in, {.pastes = true});
      const Outcome outcome = took ? pad.Pad.Handle(in) : pad.Pad.Poll();
      if (!pad.Pad.state.notice.empty()) pad.PendingNote = std::exchange(pad.Pad.state.notice, {});
      if (outcome != Outcome::Nothing && pad.NoteRow && !pad.FullNoted) ClearNote(pad);
      NoteRefusedKeys(pad, outcome);
      switch (outcome) {
        case Outcome::Save: SaveText(pad); break;
        case Outcome::NextColours:
          pad.Pad.window.TextAreaAttr += 1;
          if (pad.Pad.window.TextAreaAttr >= 127) pad.Pad.window.TextAreaAttr = 1;
          restart = true;
          break;
        case Outcome::PreviousColours:
          pad.Pad.window.TextAreaAttr -= 1;
          if (pad.Pad.window.TextAreaAttr <= 0) pad.Pad.window.TextAreaAttr = 127;
          restart = true;
          break;
        case Outcome::Print:
          PrintFile(pad);
          restart = true;
          break;
        case Outcome::Find: FindKey(pad, true); break;
        case Outcome::FindAgain: FindKey(pad, pad.FindText.empty()); break;
        case Outcome::Leave:
          if (AskSaveOnExit(pad)) return 0;
          restart = true;
          break;
        case Outcome::Nothing: platform::IdleWait(); break;
        case Outcome::Handled: break;
      }
    }
  }
}

}  // namespace kvpad
