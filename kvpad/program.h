// The editor program: command line, loading, the key loop around the edit
// window, saving, printing and the exit question.
#pragma once
#include <cstdint>
#include <string>

#include "kvpad/editwindow.h"

namespace kvpad {

constexpr int StatusRow = platform::kScreenRows - 1;
extern const char* const KeyHelp;
extern const char* const ExitQuestion;
extern const char* const TextFullNote;

struct PadProgram {
  Editor Pad;  // the text, the window and its state
  std::string FileSpec;

  // The file as loaded: its line count, the line end its new lines get (CR LF, or
  // LF for a file whose line ends are mostly LF) and the Ctrl-Z marks after its text.
  int LoadedLines = 0;
  std::string LineEndStyle = "\r\n";
  int64_t EndMarks = 0;

  // What the file holds as far as the program knows: as loaded, or as last saved.
  // Leaving asks about saving only when the text would be written otherwise.
  std::string StoredBytes;

  // The text Ctrl-F asked for, and where it was found last.
  std::string FindText;
  int FoundLine = 0, FoundCol = 0;

  // Set when saving over the file would lose part of it (too long, unreadable).
  std::string SaveRefusal;
  std::string PendingNote;  // shown on the status row before the next event
  int NoteRow = 0;          // row of the note on the screen now, 0: none
  bool FullNoted = false;   // the text-full note is up for the keys coming now
};

// Runs the whole program on a command line; returns the exit code.
int RunKvpad(const std::string& commandLine, PadProgram& pad);

void ShowUsage();
void LoadText(PadProgram& pad);
// What a save writes: each line with its end as the file had it (new ones in the
// file's style); unedited, the file byte for byte.
std::string FileBytes(const PadProgram& pad);
// The number of lines FileBytes writes.
int SavedLines(const PadProgram& pad);
// False (with a note on the status row) when the file was not written; else the
// note says how many lines were saved.
bool SaveText(PadProgram& pad);
void PrintFile(PadProgram& pad);
// True when the program is to end; false when a wanted save failed. Nothing is
// asked when there is nothing unsaved.
bool AskSaveOnExit(PadProgram& pad);
// Ctrl-F (ask: the text is asked for first), Ctrl-G and F6: the cursor to the next
// place of the text, a note when the search went on from the top or found nothing.
void FindKey(PadProgram& pad, bool ask);
// The text to find, edited on the status row: false when left with Esc or empty.
bool AskFindText(PadProgram& pad, std::string& text);
void CenterLine(int row, const std::string& text);

}  // namespace kvpad
