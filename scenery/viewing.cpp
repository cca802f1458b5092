// Viewing the current source file, reports and the guide, and printing the
// current source file.
#include "platform/dosfs.h"
#include "platform/palette.h"
#include "platform/printer.h"
#include "platform/sound.h"
#include "scenery/commandfiles.h"
#include "scenery/operations.h"
#include "dialogs/dialogs.h"
#include "dialogs/viewer.h"
#include "workbench/startup.h"
#include "toolkit/boxes.h"
#include "toolkit/dosfiles.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace scenery {
namespace {

using namespace platform::colours;
using namespace toolkit;

constexpr int kRecordWidth = 128;
constexpr bool kCut = false, kWrap = true;
constexpr int kPrinterPort = 1;
constexpr char kFormFeed = '\f';
constexpr const char* kGuideName = "KAVIRON.DOC";

// The file as pages of records for the viewer, in the viewer's colours. A file that
// cannot be read: the error beep and false.
// installed: the copy installed with the programs, by the file's bare name.
bool OpenForViewing(shell::ShellState& s, const std::string& file, bool wrap,
                    shell::TextPages& text, bool installed = false) {
  s.ListAttr = s.BoxAttr = s.HintAttr = kBlueOnWhite;
  const int error = installed ? shell::OpenInstalledTextPages(file, kRecordWidth, wrap, text)
                              : shell::OpenTextPages(file, kRecordWidth, wrap, text);
  if (error != 0) {
    ErrorBeep();
    s.Result = {.text = file + " cannot be read: " + platform::dos::ErrorText(error), .refused = true};
    return false;
  }
  return true;
}

// After the viewer.
void SayViewed(shell::ShellState& s, const std::string& file) { s.Result.text = file + " viewed"; }

// The print job of a text file, made as it is sent: every line as a record of 128
// characters, trailing blanks included (a longer line cut), then a form feed.
class PrintRecords {
 public:
  explicit PrintRecords(platform::dos::TextLineReader& reader, int64_t& lines)
      : reader_(reader), lines_(lines) {}
  platform::JobPart operator()(std::string& part) {
    if (ended_) return platform::JobPart::kEnd;
    bool cut = false;
    if (reader_.Next(kRecordWidth, line_, cut)) {
      ++lines_;
      line_.resize(kRecordWidth, ' ');
      part = line_ + "\r\n";
      return platform::JobPart::kMore;
    }
    if (reader_.Error() != 0) return platform::JobPart::kFailed;
    ended_ = true;
    part = std::string(1, kFormFeed) + "\r\n";
    return platform::JobPart::kMore;
  }

 private:
  platform::dos::TextLineReader& reader_;
  int64_t& lines_;  // sent so far
  std::string line_;
  bool ended_ = false;
};

void PrinterNotReady() {
  platform::Tone(50, 2);
  DrawBox({.top = 10, .left = 15, .bottom = 13, .right = 65, .fg = kLightRed, .bg = kWhite,
           .explode = -1, .shadow = -2, .titleColour = kRed});
  CenterText(12, "Your printer isn't ready.", kLightRedOnWhite);
  WaitSeconds(1);
}

}  // namespace

// The operations.

using namespace shell;
using namespace toolkit;

void ViewCurrent(ShellState& s) {
  if (!NeedScenery(s)) return;
  DrawBackground();
  TextPages text;
  if (!OpenForViewing(s, s.EditFile, kCut, text)) return;
  ViewTextPages(s, text);
  SayViewed(s, s.EditFile);
}

void ViewReports(ShellState& s) {
  const std::string name = PickOnPattern(s, s.KelPath + "*.RPT").name;
  if (name.empty()) return;
  DrawBackground();
  MouseHide();
  TextPages text;
  if (!OpenForViewing(s, s.KelPath + name, kWrap, text)) return;
  ViewTextPages(s, text);
  MouseHide();
  SayViewed(s, s.KelPath + name);
}

void ViewGuide(ShellState& s) {
  DrawBackground();
  CenterText(10, " Reading KEL map file ", kBlueOnWhite);
  // Without a copy in KelPath, the manual installed with the programs.
  const std::string guide = s.KelPath + kGuideName;
  TextPages text;
  const bool opened = FileExists(guide) ? OpenForViewing(s, guide, kWrap, text)
                                        : OpenForViewing(s, kGuideName, kWrap, text, true);
  if (!opened) return;
  ViewTextPages(s, text);
  SayViewed(s, FileExists(guide) ? guide : kGuideName);
}

void PrintCurrent(ShellState& s) {
  DrawBox({.top = 17, .left = 10, .bottom = 20, .right = 70, .fg = kWhite, .bg = kLightGreen,
           .shadow = -2, .titleColour = kBlack});
  const int attr = kBlackOnLightGreen;
  CenterText(17, "Would you like to PRINT " + s.EditFile, attr);
  if (AskYesNo(18, attr, "YES    NO ") != YesNo::kYes) {
    s.Result.text = "Nothing printed";
    return;
  }
  const auto notPrinted = [&s](const std::string& why) {
    s.Result = {.text = s.EditFile + " not printed: " + why, .refused = true};
  };
  if (!PrinterReady(kPrinterPort)) {
    PrinterNotReady();
    notPrinted("the printer is not ready");
    return;
  }

  // The file is read as the job goes: memory holds a line and a block of the file.
  platform::dos::TextLineReader reader;
  if (const int error = reader.Open(s.EditFile); error != 0) {
    ErrorBeep();
    notPrinted(platform::dos::ErrorText(error));
    return;
  }
  int64_t lines = 0;
  if (platform::PrinterSendJob(kPrinterPort, PrintRecords{reader, lines})) {
    s.Result.text = s.EditFile + " printed: " + LinesCount(lines);
    return;
  }
  if (reader.Error() != 0) {
    ErrorBeep();
    notPrinted(platform::dos::ErrorText(reader.Error()));
  } else {
    PrinterNotReady();
    notPrinted("the printer did not take it");
  }
}

void ViewLastReport(ShellState& s) {
  if (s.LastReport.empty()) {
    s.Result.text = "No compiler report yet: Execute / Save & Create NEW writes one";
    return;
  }
  DrawBackground();
  MouseHide();
  TextPages text;
  if (!OpenForViewing(s, s.LastReport, kWrap, text)) return;
  ViewTextPages(s, text);
  MouseHide();
  SayViewed(s, s.LastReport);
}

}  // namespace scenery
