/*
 * Loads a scenery for editing and writes command lines into its source file, the .DAT file in
 * KelPath. Every write goes through AppendCommand: Place checks that the file opens, PlaceLines
 * puts the padded line, and the ShellState overload records the first and last lines written and
 * their keywords in s.Result, refusing every later append once one fails. LoadScenery derives the
 * source and output names from the picked scenery, then either reads an existing file's header
 * back with ReadSourceHeader or writes a new one with HeaderLine in two halves around reading the
 * scenery's centre. NeedScenery guards the operations that need something loaded, and DOS error
 * codes become short phrases for messages.
 */
#include "scenery/commandfiles.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/calendar.h"
#include "platform/dosfs.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "scenery/entry.h"
#include "scenery/operations.h"
#include "scenery/source/header.h"
#include "scenery/source/keywords.h"
#include "scenery/sourceend.h"
#include "dialogs/dialogs.h"
#include "workbench/startup.h"
#include "toolkit/boxes.h"
#include "toolkit/dosfiles.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace scenery {

using shell::ShellState;
using namespace platform::colours;
using namespace toolkit;

namespace {

// Zero-pads to two digits: 7 gives "07"; larger values keep all their digits.
std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

const std::string kDashLine(kCommandWidth, '-');

}  // namespace

// The refusal tone, which the tests count as a 1600 tone.
void ErrorBeep() { platform::Tone(1600, 0.6); }

std::string ErrorReason(int dosError) {
  switch (dosError) {
    case platform::dos::kFileNotFound: return "Not Found";
    case platform::dos::kPathNotFound: return "No Such Path";
    case platform::dos::kTooManyOpenFiles: return "Too Many Files";
    case platform::dos::kAccessDenied: return "Access Denied";
    case platform::dos::kDriveNotReady: return "Drive Not Ready";
    // Codes without a phrase show as "Error " followed by the code.
    default: return "Error " + std::to_string(dosError);
  }
}

// Callers return at once on false; the refusal is both a message on screen and a refused result.
bool NeedScenery(ShellState& s) {
  if (s.LoadState != shell::Loaded::kNothing) return true;
  shell::ShowMessage("Sorry, Nothing Loaded");
  s.Result = {.text = "Nothing loaded: Files / Select Scenery loads a scenery", .refused = true};
  return false;
}

std::string CommandLine(const std::string& text) {
  // Padding then cutting makes every line exactly kCommandWidth characters: short text gains
  // blanks, long text loses its tail.
  return (text + std::string(kCommandWidth, ' ')).substr(0, kCommandWidth);
}

std::string LinesCount(int64_t lines) {
  // 1 gives "1 line"; 0 and 2 give "0 lines" and "2 lines".
  return std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

std::string WhyNotWritten(int dosError) {
  switch (dosError) {
    // A short transfer, fewer bytes written than asked, reads as a full disk.
    case platform::dos::kShortTransfer: return "the disk is full";
    case platform::dos::kAccessDenied: return "the file is read-only";
    case platform::dos::kFileNotFound: return "the file is gone";
    case platform::dos::kPathNotFound: return "its directory is gone";
    case platform::dos::kDriveNotReady: return "the drive is not ready";
    default: return platform::dos::ErrorText(dosError);
  }
}

namespace {

// The line placed, with the original's message when the file cannot be opened or
// the line not written, and one naming the line after "end" that refuses it.
Placed Place(const std::string& fileName, const std::string& line) {
  int handle = 0;
  // The open and the immediate close only test that the file can be opened; PlaceLines does the
  // writing itself.
  if (const int error = OpenFile(fileName, 2, 0, handle); error != 0) {
    shell::ShowMessage("Open Failed");
    return {.status = Placed::kOpenFailed, .error = error};
  }
  CloseFile(handle);
  const Placed placed = PlaceLines(fileName, {CommandLine(line)});
  if (placed.status == Placed::kAfterEnd)
    shell::ShowMessage("Line " + std::to_string(placed.afterEndLine) + " follows END");
  else if (placed.status != Placed::kWritten)
    shell::ShowMessage("Open Failed");  // a line that cannot be written is lost alike
  return placed;
}

Appended AppendedOf(const Placed& p) {
  switch (p.status) {
    case Placed::kWritten: return Appended::kWritten;
    case Placed::kAfterEnd: return Appended::kAfterEnd;
    // Any other placement status counts as an open failure.
    default: return Appended::kOpenFailed;
  }
}

// A command line's keyword: its text before the first comma, trimmed.
std::string KeywordOf(const std::string& line) {
  // Without a comma, find gives npos and the whole line is kept: "color, 5,3,0" gives "color",
  // "SAVE" gives "SAVE".
  std::string keyword = line.substr(0, line.find(','));
  TrimText(keyword);
  return keyword;
}

}  // namespace

void SayWritten(ShellState& s, const std::string& what) {
  shell::OperationResult& r = s.Result;
  // Before any line is written, or after a failure, the result's text is left alone, so a failure
  // message is not overwritten.
  if (r.stopped || r.firstLine == 0) return;
  r.text = what + ": " + shell::LinesText(r.firstLine, r.lastLine);
}

Appended AppendCommand(const std::string& fileName, const std::string& line) {
  return AppendedOf(Place(fileName, line));
}

Appended AppendCommand(ShellState& s, const std::string& line) {
  shell::OperationResult& r = s.Result;
  // After the first failure, every later append of the same result returns kOpenFailed without
  // touching the file.
  if (r.stopped) return Appended::kOpenFailed;
  const Placed p = Place(s.EditFile, line);
  if (p.status == Placed::kWritten) {
    // The first written line fixes firstLine and firstText; each written line moves lastLine and
    // adds its keyword, so "color, ..." then "map, ..." give "color, map".
    if (r.firstLine == 0) {
      r.firstLine = p.line;
      r.firstText = line;
      TrimText(r.firstText);
    }
    r.lastLine = p.line;
    r.keywords += (r.keywords.empty() ? "" : ", ") + KeywordOf(line);
    return Appended::kWritten;
  }
  r.stopped = r.refused = true;
  // kept names the lines already written, so the message says they remain in the file.
  const std::string kept =
      r.firstLine ? "; " + shell::LinesText(r.firstLine, r.lastLine) + " stay" : "";
  if (p.status == Placed::kAfterEnd)
    r.text = "Not written: line " + std::to_string(p.afterEndLine) + " follows the END on line " +
             std::to_string(p.endLine) + ", where the compiler stops" + kept;
  else
    r.text = "Not written to " + s.EditFileName + ": " + WhyNotWritten(p.error) + kept;
  return AppendedOf(p);
}

std::string DateText() {
  platform::Date d = platform::CurrentDate();
  char buf[32];
  // Month first, then day, then a four-digit year, joined by dashes.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year);
  return buf;
}

std::string TimeText() {
  platform::TimeOfDay t = platform::CurrentTime();
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

std::string HeaderLine(const ShellState& s, int number, const std::string& date,
                       const std::string& time) {
  // Header line numbers run 1-19: dashes at 1, 3, 10 and 19, the file and directory commands at
  // 4-9, the heading and fields at 11-18; any other number gives an empty string.
  switch (number) {
    case 1: case 3: case 10: case 19: return kDashLine;
    case 2: return std::string(kNameLabel) + "  " + s.EditFile + "  -  KAVIRON/Varnholt - " + date + " / " + time;
    case 4: return keywords::Line(keywords::kIndir, s.FsPath);
    case 5: return keywords::Line(keywords::kInput, s.InputScenery);
    case 6: return keywords::Line(keywords::kOutdir, s.FsPath);
    case 7: return keywords::Line(keywords::kOutput, s.NewScenery);
    case 8: return keywords::Line(keywords::kLibdir, s.LibPath);
    case 9: return keywords::kReport;
    case 11: return std::string(15, ' ') + kHeaderHeading;
    case 12: return " ";
    case 13: return HeaderFieldLine(kTitleKey, s.SceneryTitle);
    case 14: return HeaderFieldLine(kStaticSizeKey, s.StaticSize);
    case 15: return HeaderFieldLine(kNorthKey, s.SceneryNorth);
    case 16: return HeaderFieldLine(kEastKey, s.SceneryEast);
    case 17: return HeaderFieldLine(kLatitudeKey, s.SceneryLat);
    case 18: return HeaderFieldLine(kLongitudeKey, s.SceneryLong);
    default: return "";
  }
}

std::string NewSceneryName(const std::string& base, const std::string& inputScenery) {
  constexpr int kBaseLength = 8;
  std::string kept;
  // Keeps fewer characters of the base each round and fills to eight with "$" until the name
  // differs from the input, compared after Capitals on both. Base TOWN with input TOWN.SC1: keep 7
  // gives "TOWN" + "$" = TOWN$.SC1 at once. Base ABCDEFGH with input ABCDEFG$.SC1 needs a second
  // round: ABCDEF$$.SC1.
  for (int keep = kBaseLength - 1; keep >= 1; --keep) {
    kept = (base + std::string(keep, ' ')).substr(0, keep);
    TrimText(kept);
    std::string name = kept + std::string(kBaseLength - keep, '$') + ".SC1";
    if (Capitals(name) != Capitals(inputScenery)) return name;
  }
  // Only a base of eight "$" is left: its last one changes.
  return kept + std::string(kBaseLength - 2, '$') + "_.SC1";
}

bool PlainFileName(const std::string& name) {
  // Dot names and any name with a drive colon or either slash are refused.
  if (name == "." || name == "..") return false;
  return name.find_first_of(":\\/") == std::string::npos;
}

std::string PickerTitle(const ShellState& s) {
  // A foreign source file gives the picker no title.
  return s.LoadState == shell::Loaded::kScenery ? s.EditFile : "";
}

shell::PickResult PickOnPattern(ShellState& s, const std::string& pattern) {
  shell::PickResult picked =
      shell::PickFile({.pattern = pattern, .directory = s.FsPath, .mouseFlag = s.MouseButtonCount != 0,
                   .listAttr = s.ListAttr, .listHiAttr = s.ListHiAttr, .boxTitle = PickerTitle(s)});
  // No match is a refusal, but the empty pick is still returned for the caller to check.
  if (picked.count == 0) s.Result = {.text = "No file matches " + pattern, .refused = true};
  return picked;
}

void DrawDetailsBox() {
  DrawBox({.top = 11, .left = 10, .bottom = 13, .right = 44, .style = 2, .fg = kWhite,
           .bg = kLightBlue, .shadow = -2, .titleColour = kLightCyan});
}

SourceEnd ReadSourceHeader(ShellState& s) {
  // The state drops to a foreign source first and rises to kScenery only when the whole file reads
  // and names a north.
  s.LoadState = shell::Loaded::kForeignSource;
  // One line at a time: memory holds a line, whatever the file's size. A line
  // longer than the limit is no header line (those are a command line long).
  constexpr size_t kHeaderLineLimit = 4096;
  // The globals change only when the whole file could be read.
  struct {
    // Starts from the current values, so a field the file lacks keeps what it had.
    std::string title, staticSize, output, input, north, east, latitude, longitude;
    bool northFound = false;
  } read{s.SceneryTitle, s.StaticSize,  s.NewScenery, s.InputScenery,
         s.SceneryNorth, s.SceneryEast, s.SceneryLat, s.SceneryLong};
  const auto take = [](const std::optional<std::string>& field, std::string& global) {
    if (field) global = *field;
  };
  // Line by line, so that a refused name leaves the one before it standing.
  const int error = platform::dos::ReadTextLines(
      s.EditFile, kHeaderLineLimit, [&](std::string& line, bool cut) {
        // A cut line, longer than the limit, is skipped and reading goes on.
        if (cut) return true;
        SourceHeader h;
        ReadHeaderLine(line, h);
        take(h.title, read.title);
        take(h.staticSize, read.staticSize);
        // File names from the header: only plain names, never a drive or directory;
        // the input is a scenery file name (ReadHeaderLine takes no other).
        if (h.output && PlainFileName(*h.output)) read.output = *h.output;
        take(h.input, read.input);
        if (h.north) {
          read.north = *h.north;
          // Only a north field marks the file as a scenery's source.
          read.northFound = true;
        }
        take(h.east, read.east);
        take(h.latitude, read.latitude);
        take(h.longitude, read.longitude);
        return true;
      });
  // On a read error nothing is copied back, yet LoadState stays kForeignSource.
  if (error == 0) {
    s.SceneryTitle = read.title;
    s.StaticSize = read.staticSize;
    s.NewScenery = read.output;
    s.InputScenery = read.input;
    s.SceneryNorth = read.north;
    s.SceneryEast = read.east;
    s.SceneryLat = read.latitude;
    s.SceneryLong = read.longitude;
    if (read.northFound) s.LoadState = shell::Loaded::kScenery;
  }
  DrawBox({.top = 4, .left = 10, .bottom = 4, .right = 70, .style = 2, .fg = kWhite,
           .bg = kLightRed, .shadow = -2, .titleColour = kLightCyan});
  // The end is read separately, and its note stays on screen for one second.
  const SourceEnd end = ReadSourceEnd(s.EditFile);
  CenterText(4, ClosingNote(end), kYellowOnLightRed);
  WaitSeconds(1);
  return end;
}

std::string ClosingNote(const SourceEnd& e) {
  // Lines after END come first, and then no line is added. Otherwise a closed file takes new lines
  // before its tail line, and an open one gets SAVE and END only for a compile.
  if (e.endLine && e.afterEndLine)
    return "Line " + std::to_string(e.afterEndLine) + " follows END on line " +
           std::to_string(e.endLine) + ": no line is added.";
  if (e.closed)
    return std::string("New lines go before ") + (e.saveBeforeEnd ? "SAVE and END" : "END") +
           " (line " + std::to_string(e.tailLine) + ").";
  return "SAVE and END are added for each compile only.";
}

using namespace shell;

std::optional<PickResult> PickScenery(ShellState& s) {
  DrawDetailsBox();
  PickResult picked = PickOnPattern(s, s.FsPath + "*.SC1");
  // An empty name becomes nullopt, and the callers then do nothing.
  if (picked.name.empty()) return std::nullopt;
  return picked;
}

// The picker shows every file it passes over; only the chosen one's title and size
// become the scenery's.
void LoadScenery(ShellState& s, const PickResult& picked) {
  s.InputScenery = picked.name;
  s.SceneryTitle = picked.titleText;
  s.StaticSize = picked.staticText;
  s.LoadState = Loaded::kScenery;

  // TOWN.SC1 gives EditFileName TOWN.DAT in KelPath and NewScenery TOWN$.SC1.
  const std::string base = BaseName(s.InputScenery);
  s.EditFileName = base + ".DAT";
  s.EditFile = s.KelPath + s.EditFileName;
  s.NewScenery = NewSceneryName(base, s.InputScenery);

  RestoreScreen(s);
  // An existing file is appended to: its header is read back, never rewritten.
  if (FileExists(s.EditFile)) {
    ShowMessage("File Exists - Appending");
    const SourceEnd end = ReadSourceHeader(s);
    s.Result.text = s.InputScenery + " selected; " + s.EditFile + " has " + LinesCount(end.lines);
    return;
  }

  int handle = 0;
  // The file is made empty here so that the first AppendCommand's open check finds it.
  if (const int error = CreateFile(s.EditFile, 0, handle); error != 0) {
    ErrorBeep();
    s.Result = {.text = s.InputScenery + " selected; " + s.EditFile + " cannot be made: " +
                        WhyNotWritten(error),
                .refused = true};
    return;
  }
  CloseFile(handle);

  const std::string date = DateText(), time = TimeText();
  // A header that cannot be written whole makes no source file: the file made here
  // goes again (a later Select Scenery would take it up as the source), after one
  // "Open Failed" instead of one for every line.
  const auto writeHeader = [&](int from, int to) {
    for (int n = from; n <= to; ++n) {
      if (AppendCommand(s, HeaderLine(s, n, date, time)) != Appended::kWritten) {
        toolkit::DeleteFile(s.EditFile);
        // Keeps the reason after the first ": ": "Not written to TOWN.DAT: the disk is full"
        // becomes "... TOWN.DAT not made: the disk is full".
        s.Result.text = s.InputScenery + " selected; " + s.EditFile + " not made: " +
                        s.Result.text.substr(s.Result.text.find(": ") + 2);
        return false;
      }
    }
    return true;
  };
  if (!writeHeader(1, 10)) return;

  // A scenery that cannot be read leaves north and east as they were.
  ReadSceneryCentre(s.FsPath + s.InputScenery, s.SceneryNorth, s.SceneryEast);
  TrimText(s.SceneryNorth);
  TrimText(s.SceneryEast);
  float latitude = 0, longitude = 0;
  // The centre's text is turned into numbers for the latitude and longitude fields.
  CentreToLatLong(DecimalValue(s.SceneryNorth), DecimalValue(s.SceneryEast), latitude, longitude);
  s.SceneryLong = FormatDegMin(longitude);
  s.SceneryLat = FormatDegMin(latitude);

  // The result text spans the header's lines, from the result's first to its last line written.
  if (writeHeader(11, 19))
    s.Result.text = s.InputScenery + " selected; " + s.EditFile + " made: its header, " +
                    shell::LinesText(s.Result.firstLine, s.Result.lastLine);
}

// The operations.

void SelectScenery(ShellState& s) {
  if (const auto picked = PickScenery(s)) LoadScenery(s, *picked);
}

}  // namespace scenery
