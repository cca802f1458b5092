// Save & Create NEW and Generate KEL Report: close the source file with KEL's
// ending commands for the run and run KEL on it, then say what it made.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/command.h"
#include "platform/dosfs.h"
#include "platform/palette.h"
#include "platform/video.h"
#include "scenery/commandfiles.h"
#include "scenery/compilecheck.h"
#include "scenery/operations.h"
#include "scenery/programs.h"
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

using namespace platform::colours;
using namespace toolkit;
namespace dos = platform::dos;

bool RunCompiler(shell::ShellState& s, const std::string& file) {
  if (!FileExists(s.KelPath + "KEL03.EXE")) {
    ErrorBeep();
    return false;
  }
  // The compiler runs in its own directory; the shell goes back afterwards.
  const std::string previous = shell::CurrentStartDir();
  ChangeToDir(s.KelPath);
  platform::SetConsoleColours(kWhite, kBlue);
  const bool started = RunProgram({"KEL03.EXE", file});
  ChangeToDir(previous);
  return started;
}

std::optional<std::string> ReportCounts(const std::string& report) {
  int handle = 0;
  if (dos::OpenFile(report, 0, 0, handle) != 0) return std::nullopt;
  constexpr int64_t kLook = 4096;  // the last line is in the last block
  int64_t size = 0, at = 0, got = 0;
  std::string end(kLook, '\0');
  const bool read = dos::SeekFile(handle, 0, 2, size) == 0 &&
                    dos::SeekFile(handle, std::max<int64_t>(size - kLook, 0), 0, at) == 0 &&
                    dos::ReadFile(handle, end.data(), kLook, got) != dos::kInvalidHandle;
  dos::CloseFile(handle);
  if (!read) return std::nullopt;
  end.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
  while (!end.empty() && (end.back() == '\r' || end.back() == '\n' || end.back() == '\x1a'))
    end.pop_back();
  const std::string last = end.substr(end.find_last_of('\n') + 1);
  // "<n> error(s), <n> warning(s)"
  size_t i = 0;
  const auto count = [&] {
    const size_t from = i;
    while (i < last.size() && last[i] >= '0' && last[i] <= '9') ++i;
    return i > from;
  };
  const auto word = [&](const std::string& w) {
    if (last.compare(i, w.size(), w) != 0) return false;
    i += w.size();
    if (i < last.size() && last[i] == 's') ++i;
    return true;
  };
  if (count() && word(" error") && last.compare(i, 2, ", ") == 0 && (i += 2, count()) &&
      word(" warning") && i == last.size())
    return last;
  return std::nullopt;
}

void SayCompiled(shell::ShellState& s, const std::string& output, const dos::FileStamp& before,
                 const std::string& reportName, const dos::FileStamp& reportBefore) {
  const dos::FileStamp after = output.empty() ? dos::FileStamp{} : dos::StampOf(s.FsPath + output);
  std::string text = after.exists && after != before ? output + " made" : "no new scenery";
  const std::string report = s.KelPath + reportName;
  const dos::FileStamp reportAfter = dos::StampOf(report);
  if (reportAfter.exists && reportAfter != reportBefore) {
    s.LastReport = report;
    const auto counts = ReportCounts(report);
    text += "; " + reportName + (counts ? ": " + *counts : " written") + " - F3 shows it";
  } else {
    text += "; no report written";
  }
  s.Result.text = text;
}

namespace {

// The result of a compile that did not run, in the message colours.
void NotCompiled(shell::ShellState& s, const std::string& why) {
  s.Result = {.text = "Not compiled: " + why, .refused = true};
}

void RunKel(shell::ShellState& s, bool save) {
  if (!NeedScenery(s)) return;
  if (Extension(s.EditFileName) != "DAT") {
    shell::ShowMessage("Not a DAT file");
    NotCompiled(s, s.EditFileName + " is no source file (.DAT)");
    return;
  }
  // What would be lost: asked about before anything is written or run.
  const CompileCheck check = CheckBeforeCompile(s.EditFile, s.EditFileName);
  if (!check.compile) {
    NotCompiled(s, Findings(check.losing) + " of the check " + (check.losing == 1 ? "loses" : "lose") +
                       " work, the first on line " + std::to_string(check.firstLosing));
    return;
  }
  // The closing lines the run needs and the file lacks: appended for this run and
  // taken off again afterwards, or before a closing "end" of the file's own (or its
  // end marks), where they stay. Nothing goes after an "end" that other lines follow:
  // such a file, compiled anyway, is compiled as it is.
  const SourceEnd e = ReadSourceEnd(s.EditFile);
  const bool asItIs = e.error == 0 && e.endLine && e.afterEndLine;
  std::vector<std::string> closing;
  if (save && !(e.closed && e.saveBeforeEnd)) closing.push_back(CommandLine(keywords::kSave));
  if (!e.closed) closing.push_back(CommandLine(keywords::kEnd));
  Placed placed{.status = Placed::kWritten};
  if (e.error != 0) {
    placed = {.error = e.error};
  } else if (asItIs && check.losing == 0) {
    placed = {.status = Placed::kAfterEnd, .endLine = e.endLine, .afterEndLine = e.afterEndLine};
  } else if (!closing.empty() && !asItIs) {
    int handle = 0;
    if (const int error = OpenFile(s.EditFile, 2, 0, handle); error != 0) {
      placed = {.error = error};
    } else {
      CloseFile(handle);
      placed = PlaceLines(s.EditFile, closing);
    }
  }
  if (placed.status == Placed::kAfterEnd) {
    shell::ShowMessage("Line " + std::to_string(placed.afterEndLine) + " follows END");
    NotCompiled(s, "line " + std::to_string(placed.afterEndLine) + " follows the END on line " +
                       std::to_string(placed.endLine) + ", where the compiler stops");
    return;
  }
  if (placed.status != Placed::kWritten) {
    shell::ShowMessage("Open Failed");
    NotCompiled(s, "SAVE/END not written to " + s.EditFileName + ": " + WhyNotWritten(placed.error));
    return;
  }

  DrawBox({.top = 10, .left = 20, .bottom = 12, .right = 60, .style = 2, .fg = kWhite,
           .bg = kLightBlue, .shadow = -2, .titleColour = kLightCyan});
  CenterText(10, "Running KEL03 with " + s.EditFileName, kWhiteOnLightBlue);
  if (!save) CenterText(12, "REPORT only GENERATED", kWhiteOnLightBlue);

  const std::string reportName = BaseName(s.EditFileName) + ".RPT";
  const dos::FileStamp output = dos::StampOf(s.FsPath + s.NewScenery);
  const dos::FileStamp report = dos::StampOf(s.KelPath + reportName);
  const bool ran = RunCompiler(s, s.EditFileName);
  const bool kept = placed.appended && !placed.bytes.empty() &&
                    dos::CutFileEnd(s.EditFile, placed.at, placed.bytes) != 0;
  if (!ran) {
    NotCompiled(s, FileExists(s.KelPath + "KEL03.EXE") ? "KEL03.EXE did not start"
                                                       : "KEL03.EXE is not in " + s.KelPath);
  } else {
    SayCompiled(s, s.NewScenery, output, reportName, report);
  }
  if (kept) s.Result.text += "; SAVE/END stay in " + s.EditFileName;
  else if (!placed.appended && !placed.bytes.empty())
    s.Result.text += "; SAVE added on line " + std::to_string(placed.line);
}

}  // namespace

void SaveAndCreate(ShellState& s) { RunKel(s, true); }
void GenerateReport(ShellState& s) { RunKel(s, false); }

}  // namespace scenery
