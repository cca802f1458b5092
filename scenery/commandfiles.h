// The current source file and the compiler runs: the guard that needs a loaded
// scenery, appending one command line, the source header written by Select Scenery
// and read back, the scenery centre as latitude and longitude, and the runs of KEL.
// The operations themselves (SelectScenery, SaveAndCreate, GenerateReport) are
// declared in scenery/operations.h.
#pragma once
#include <string>

#include "scenery/source/position.h"
#include "shell/dialogs/dialogs.h"
#include "shell/globals.h"

namespace scenery {

// Every command line is this long, blank padded or cut, and ends with CR LF.
constexpr int kCommandWidth = 70;
// Error of an append whose file could not be opened.
constexpr int kOpenFailed = -99;

// Cancelled = 0; when nothing is loaded: "Sorry, Nothing Loaded" and Cancelled = 1.
// Returns true when the operation may go on.
bool NeedScenery(shell::ShellState& s);

// Appends line, padded or cut to 70 characters, plus CR LF to an existing file with
// its own open-append-close. error: 0, or -99 ("Open Failed" shown) when the file
// could not be opened or the line not written. A missing file is never created.
void AppendCommand(const std::string& fileName, const std::string& line, int& error);
// The usual call: to EditFile, the error into AppendError.
void AppendCommand(shell::ShellState& s, const std::string& line);

// The text padded or cut to a command line (without CR LF).
std::string CommandLine(const std::string& text);

// The 19 header lines of a new source file, from the globals and date and time.
std::string DateText();  // mm-dd-yyyy
std::string TimeText();  // hh:mm:ss
std::string HeaderLine(const shell::ShellState& s, int number, const std::string& date,
                       const std::string& time);

// Reads the "~ ", input and output lines of EditFile into the globals (LoadState 1
// when a "~ NORTH" line is there, else 99), then shows the SAVE/END reminder. An
// input that is no scenery file name counts as missing.
void ReadSourceHeader(shell::ShellState& s);

// The centre fields of a scenery file as decimal texts; both stay unchanged when
// the file cannot be opened or is too short.
void ReadSceneryCentre(const std::string& fileName, std::string& north, std::string& east);

// PickFile with the shell's standard arguments on a pattern: PickName is set to the
// pattern and comes back as the chosen name (empty when none). The result also holds
// the title and static size text of the last scenery file shown.
shell::PickResult PickOnPattern(shell::ShellState& s, const std::string& pattern);

// The scenery the compiler is to write for a source file of that base name: the
// base cut to seven, "$", ".SC1" (CHICAGO$.SC1). When that would be the input
// scenery itself (input CHICAGO$.SC1), the base is cut shorter and filled up with
// "$" until the name is another (CHICAG$$.SC1): a run never writes onto its input.
std::string NewSceneryName(const std::string& base, const std::string& inputScenery);

// The text before the first "." of a file name (CHICAGO for CHICAGO.SC1).
std::string BaseName(const std::string& name);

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
