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
#include "shell/dialogs/dialogs.h"
#include "shell/startup.h"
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

std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

const std::string kDashLine(kCommandWidth, '-');

}  // namespace

void ErrorBeep() { platform::Tone(1600, 0.6); }

std::string ErrorReason(int dosError) {
  switch (dosError) {
    case platform::dos::kFileNotFound: return "Not Found";
    case platform::dos::kPathNotFound: return "No Such Path";
    case platform::dos::kTooManyOpenFiles: return "Too Many Files";
    case platform::dos::kAccessDenied: return "Access Denied";
    case platform::dos::kDriveNotReady: return "Drive Not Ready";
    default: return "Error " + std::to_string(dosError);
  }
}

bool NeedScenery(ShellState& s) {
  if (s.LoadState != shell::Loaded::kNothing) return true;
  shell::ShowMessage("Sorry, Nothing Loaded");
  return false;
}

std::string CommandLine(const std::string& text) {
  return (text + std::string(kCommandWidth, ' ')).substr(0, kCommandWidth);
}

Appended AppendCommand(const std::string& fileName, const std::string& line) {
  int handle = 0;
  if (OpenFile(fileName, 2, 0, handle) != 0) {
    shell::ShowMessage("Open Failed");
    return Appended::kOpenFailed;
  }
  CloseFile(handle);
  // A line that cannot be written is lost like one whose file would not open.
  if (platform::dos::AppendTextLine(fileName, CommandLine(line)) != 0) {
    shell::ShowMessage("Open Failed");
    return Appended::kOpenFailed;
  }
  return Appended::kWritten;
}

Appended AppendCommand(ShellState& s, const std::string& line) {
  return AppendCommand(s.EditFile, line);
}

std::string DateText() {
  platform::Date d = platform::CurrentDate();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year);
  return buf;
}

std::string TimeText() {
  platform::TimeOfDay t = platform::CurrentTime();
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

std::string HeaderLine(const ShellState& s, int number, const std::string& date,
                       const std::string& time) {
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
  if (name == "." || name == "..") return false;
  return name.find_first_of(":\\/") == std::string::npos;
}

shell::PickResult PickOnPattern(ShellState& s, const std::string& pattern) {
  return PickFile(s, {.pattern = pattern, .directory = s.FsPath, .mouseFlag = s.MouseButtonCount != 0,
                      .listAttr = s.ListAttr, .listHiAttr = s.ListHiAttr,
                      .boxTitle = s.CaptionText});
}

void DrawDetailsBox() {
  DrawBox({.top = 11, .left = 10, .bottom = 13, .right = 44, .style = 2, .fg = kWhite,
           .bg = kLightBlue, .shadow = -2, .titleColour = kLightCyan});
}

void ReadSourceHeader(ShellState& s) {
  s.LoadState = shell::Loaded::kForeignSource;
  // One line at a time: memory holds a line, whatever the file's size. A line
  // longer than the limit is no header line (those are a command line long).
  constexpr size_t kHeaderLineLimit = 4096;
  // The globals change only when the whole file could be read.
  struct {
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
          read.northFound = true;
        }
        take(h.east, read.east);
        take(h.latitude, read.latitude);
        take(h.longitude, read.longitude);
        return true;
      });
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
  CenterText(4, "Remember to remove SAVE and END before editing.", kYellowOnLightRed);
  WaitSeconds(1);
}

using namespace shell;

std::optional<PickResult> PickScenery(ShellState& s) {
  DrawDetailsBox();
  PickResult picked = PickOnPattern(s, s.FsPath + "*.SC1");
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

  const std::string base = BaseName(s.InputScenery);
  s.EditFileName = base + ".DAT";
  s.EditFile = s.KelPath + s.EditFileName;
  s.NewScenery = NewSceneryName(base, s.InputScenery);

  RestoreScreen(s);
  if (FileExists(s.EditFile)) {
    ShowMessage("File Exists - Appending");
    ReadSourceHeader(s);
    return;
  }

  int handle = 0;
  if (CreateFile(s.EditFile, 0, handle) != 0) {
    ErrorBeep();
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
        return false;
      }
    }
    return true;
  };
  if (!writeHeader(1, 10)) return;

  ReadSceneryCentre(s.FsPath + s.InputScenery, s.SceneryNorth, s.SceneryEast);
  TrimText(s.SceneryNorth);
  TrimText(s.SceneryEast);
  float latitude = 0, longitude = 0;
  CentreToLatLong(DecimalValue(s.SceneryNorth), DecimalValue(s.SceneryEast), latitude, longitude);
  s.SceneryLong = FormatDegMin(longitude);
  s.SceneryLat = FormatDegMin(latitude);

  writeHeader(11, 19);
}

// The operations.

void SelectScenery(ShellState& s) {
  if (const auto picked = PickScenery(s)) LoadScenery(s, *picked);
}

}  // namespace scenery
