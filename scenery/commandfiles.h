// The current source file and the compiler runs: the guard that needs a loaded
// scenery, appending one command line, the source header written by Select Scenery
// and read back, the scenery centre as latitude and longitude, and the runs of KEL.
// The operations themselves (SelectScenery, SaveAndCreate, GenerateReport) are
// declared in scenery/operations.h.
#pragma once
#include <optional>
#include <string>

#include "scenery/source/position.h"
#include "shell/dialogs/dialogs.h"
#include "shell/globals.h"

namespace scenery {

// Every command line is this long, blank padded or cut, and ends with CR LF.
constexpr int kCommandWidth = 70;
// True when the operation may go on; when nothing is loaded: "Sorry, Nothing
// Loaded" and false.
bool NeedScenery(shell::ShellState& s);

// How an append ended: the line is in the file, or the file could not be opened or
// the line not written ("Open Failed" shown).
enum class Appended { kWritten, kOpenFailed };

// Appends line, padded or cut to 70 characters, plus CR LF to an existing file with
// its own open-append-close. A missing file is never created.
Appended AppendCommand(const std::string& fileName, const std::string& line);
// The usual call: to EditFile.
Appended AppendCommand(shell::ShellState& s, const std::string& line);

// The text padded or cut to a command line (without CR LF).
std::string CommandLine(const std::string& text);

// The 19 header lines of a new source file, from the globals and date and time.
std::string DateText();  // mm-dd-yyyy
std::string TimeText();  // hh:mm:ss
std::string HeaderLine(const shell::ShellState& s, int number, const std::string& date,
                       const std::string& time);

// Reads the "~ ", input and output lines of EditFile into the globals (a scenery is
// loaded when a "~ NORTH" line is there, else a foreign source file), then shows the
// SAVE/END reminder. An input that is no scenery file name counts as missing.
void ReadSourceHeader(shell::ShellState& s);

// The centre fields of a scenery file as decimal texts; both stay unchanged when
// the file cannot be opened or is too short.
void ReadSceneryCentre(const std::string& fileName, std::string& north, std::string& east);

// PickFile with the shell's standard arguments on a pattern: the chosen name (empty
// when none), the title and static size text of the last scenery file shown.
shell::PickResult PickOnPattern(shell::ShellState& s, const std::string& pattern);

// The box beside the picker where it shows the title and sizes of a scenery file.
void DrawDetailsBox();

// Select Scenery's two halves. PickScenery: the scenery file chosen in the picker
// with its title and static size, or nothing (Esc, no file); it changes no global.
// LoadScenery: makes a picked scenery the one loaded, its source file written (the
// header) or read when it exists.
std::optional<shell::PickResult> PickScenery(shell::ShellState& s);
void LoadScenery(shell::ShellState& s, const shell::PickResult& picked);

// The scenery the compiler is to write for a source file of that base name: the
// base cut to seven, "$", ".SC1" (CHICAGO$.SC1). When that would be the input
// scenery itself (input CHICAGO$.SC1), the base is cut shorter and filled up with
// "$" until the name is another (CHICAG$$.SC1): a run never writes onto its input.
std::string NewSceneryName(const std::string& base, const std::string& inputScenery);

// A value read from a source header that is used as a file name: no drive, no
// directory, not "." or "..".
bool PlainFileName(const std::string& name);

// Every run of the compiler: KEL03.EXE with the arguments, with KelPath's directory
// current (and the one before current again afterwards), in white on blue, waited
// for, bright backgrounds again afterwards. When KEL03.EXE is not in KelPath: the
// error beep and false; when it cannot be started: a message with the reason and
// false.
bool RunCompiler(shell::ShellState& s, const std::string& arguments);

// The error beep: 1600 Hz for 0.6 clock ticks.
void ErrorBeep();

// A DOS error number as the short reason a message box shows ("Access Denied").
std::string ErrorReason(int dosError);

}  // namespace scenery
