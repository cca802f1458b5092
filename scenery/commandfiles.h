// The current source file and the compiler runs: the guard that needs a loaded
// scenery, appending one command line, the source header written by Select Scenery
// and read back, the scenery centre as latitude and longitude, and the runs of KEL.
// The operations themselves (SelectScenery, SaveAndCreate, GenerateReport) are
// declared in scenery/operations.h.
#pragma once
#include <optional>
#include <string>

#include "platform/dosfs.h"
#include "scenery/source/position.h"
#include "scenery/sourceend.h"
#include "dialogs/dialogs.h"
#include "workbench/globals.h"

namespace scenery {

// Every command line is this long, blank padded or cut, and ends with CR LF.
constexpr int kCommandWidth = 70;
// True when the operation may go on; when nothing is loaded: "Sorry, Nothing
// Loaded" and false.
bool NeedScenery(shell::ShellState& s);

// How an append ended: the line is in the file; the file could not be opened or
// the line not written ("Open Failed" shown); or an "end" that other lines follow
// stops the compiler before it (the line is not written, the message names them).
enum class Appended { kWritten, kOpenFailed, kAfterEnd };

// Writes line, padded or cut to 70 characters, plus CR LF into an existing file as
// its last command: appended, or before the closing "save"/"end" lines (and the
// end marks) the file ends with; never after an "end" that other lines follow. A
// missing file is never created.
Appended AppendCommand(const std::string& fileName, const std::string& line);
// The usual call: to EditFile. The operation's result notes the line; after a line
// that was not written the operation writes no more (nothing is tried, nothing said).
Appended AppendCommand(shell::ShellState& s, const std::string& line);

// The operation's result: what it wrote ("VOR 113.7 at 17300/16600") and where
// (": lines 24-27"); a refusal said before stays, and nothing written says nothing.
void SayWritten(shell::ShellState& s, const std::string& what);

// "42 lines", "1 line".
std::string LinesCount(int64_t lines);

// Why a file could not be written, for a result line ("the disk is full").
std::string WhyNotWritten(int dosError);

// The text padded or cut to a command line (without CR LF).
std::string CommandLine(const std::string& text);

// The 19 header lines of a new source file, from the globals and date and time.
std::string DateText();  // mm-dd-yyyy
std::string TimeText();  // hh:mm:ss
std::string HeaderLine(const shell::ShellState& s, int number, const std::string& date,
                       const std::string& time);

// Reads the "~ ", input and output lines of EditFile into the globals (a scenery is
// loaded when a "~ NORTH" line is there, else a foreign source file), then says
// where new lines go (ClosingNote, from the file's end, which it returns). An input
// that is no scenery file name counts as missing.
SourceEnd ReadSourceHeader(shell::ShellState& s);
// What happens to the closing lines: added for each compile only; new lines go
// before the file's own; or no line is added after an "end" that others follow.
std::string ClosingNote(const SourceEnd& e);

// The centre fields of a scenery file as decimal texts; both stay unchanged when
// the file cannot be opened or is too short.
void ReadSceneryCentre(const std::string& fileName, std::string& north, std::string& east);

// The title of the picker and of the utilities' prompt boxes: the source file of the
// loaded scenery; none without one.
std::string PickerTitle(const shell::ShellState& s);

// PickFile with the shell's standard arguments on a pattern, titled PickerTitle: the
// chosen name (empty when none), the title and static size text of the last scenery
// file shown. When nothing matches, the operation's result says so and where it looked.
shell::PickResult PickOnPattern(shell::ShellState& s, const std::string& pattern);

// The box beside the picker where it shows the title and sizes of a scenery file.
void DrawDetailsBox();

// Select Scenery's two halves. PickScenery: the scenery file chosen in the picker
// with its title and sizes, or nothing (Esc; or no file, which the result line then
// says).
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

// Every run of the compiler: KEL03.EXE with the file (one argument), with KelPath's
// directory current (and the one before current again afterwards), in white on
// blue, waited for, bright backgrounds again afterwards. When KEL03.EXE is not in
// KelPath: the error beep and false; when it cannot be started: a message with the
// reason and false.
bool RunCompiler(shell::ShellState& s, const std::string& file);

// The error and warning counts a compiler report ends with ("0 errors, 1 warning"),
// when it is one whose format is known (the stand-in's); nothing for any other.
std::optional<std::string> ReportCounts(const std::string& reportName);

// The result of a compiler run: whether the output scenery (in FsPath) was written
// since `before`, and the report (in KelPath) with its counts when it was written
// since `reportBefore` (it then becomes the one F3 shows).
void SayCompiled(shell::ShellState& s, const std::string& output,
                 const platform::dos::FileStamp& before, const std::string& reportName,
                 const platform::dos::FileStamp& reportBefore);

// The error beep: 1600 Hz for 0.6 clock ticks.
void ErrorBeep();

// A DOS error number as the short reason a message box shows ("Access Denied").
std::string ErrorReason(int dosError);

}  // namespace scenery
