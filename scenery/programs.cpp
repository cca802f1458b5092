// The system's other programs, the outside editor and scenery utilities, and the
// simulator, each started through the command interpreter.
#include "scenery/programs.h"

#include <cctype>

#include "platform/answer.h"
#include "platform/command.h"
#include "platform/dosbox.h"
#include "platform/dosfs.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "scenery/commandfiles.h"
#include "scenery/entry.h"
#include "scenery/operations.h"
#include "scenery/source/header.h"
#include "scenery/source/limits.h"
#include "dialogs/dialogs.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace scenery {

using namespace platform::colours;
using namespace toolkit;

namespace {

// Why a program did not start, as the message box says it.
std::string StartFailure(int error) {
  switch (error) {
    case platform::dos::kAccessDenied: return "Not Executable";
    case platform::dos::kInvalidFormat: return "Needs DOSBox";
    case platform::kRefusedByDosBox: return "Not Run";
    case platform::kDosBoxFailed: return "DOSBox Failed";
    default: return ErrorReason(error);
  }
}

// A built-in command of the interpreter (drive or directory change).
void RunBuiltIn(const std::string& command) { platform::RunCommandLine(command); }

// The tone of a missing utility, then its message.
void NotFound(const std::string& program) {
  platform::Tone(1600, 1);
  shell::ShowMessage(program + " Not Found");
}

}  // namespace

bool ProgramExists(const std::string& name) {
  platform::ProgramFile found;
  return platform::LocateProgram(name, found) != platform::dos::kFileNotFound;
}

bool RunProgram(const std::vector<std::string>& argv) {
  const platform::SpawnResult result = platform::RunArgv(argv);
  SetBlinkMode(0);
  if (result.error != 0) {
    shell::ShowMessage(argv.at(0) + " " + StartFailure(result.error));
    return false;
  }
  return true;
}

std::vector<std::string> ChangeToDirCommands(const std::string& path, char currentDrive) {
  std::vector<std::string> commands;
  std::string directory = path;
  const size_t colon = path.find(':');
  if (colon != std::string::npos) {
    const std::string drive = path.substr(0, colon);
    directory = path.substr(colon + 1);
    const bool letter = drive.size() == 1 && std::isalpha(static_cast<unsigned char>(drive[0]));
    if (letter && std::toupper(static_cast<unsigned char>(drive[0])) !=
                      std::toupper(static_cast<unsigned char>(currentDrive)))
      commands.push_back(drive + ":");
  }
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  if (directory.empty() || directory[0] == '\\') commands.push_back("CD" + directory);
  else commands.push_back("CD " + directory);
  return commands;
}

void ChangeToDir(const std::string& path) {
  std::string drive = " ";
  GetCurrentDrive(drive);
  for (const std::string& command : ChangeToDirCommands(path, drive[0])) RunBuiltIn(command);
}

void ReplaceShell(const std::string& program) {
  const platform::SpawnResult result = platform::ReplaceWithArgv({program});
  SetBlinkMode(0);
  shell::ShowMessage(program + " " + StartFailure(result.error));
}

// The operations.

using namespace shell;
using namespace toolkit;

namespace {

// Text Editor, Q-Edit Option, A&SD Memory Management, Keyword, the map: a program
// of the shell's directory; missing, the error beep. Whether it ran; the result
// says why not.
bool RunBeside(ShellState& s, const std::vector<std::string>& argv, bool needScenery) {
  if (needScenery && !NeedScenery(s)) return false;
  if (!ProgramExists(argv.at(0))) {
    ErrorBeep();
    s.Result = {.text = argv.at(0) + " not found beside KAVIRON: nothing run", .refused = true};
    return false;
  }
  const bool ran = RunProgram(argv);
  MouseHide();
  if (!ran) s.Result = {.text = argv.at(0) + " did not start", .refused = true};
  return ran;
}

void EndInBackslash(std::string& path) {
  if (path.empty() || path.back() != '\\') path += '\\';
}

struct Utility {
  const char* program;  // "SHIFTSC.EXE"
  const char* prompt;   // "SHIFTSC In What Scenery?"
  const char* pattern;  // "*.SC1"
  int row;              // of the prompt box
  bool infoBox;         // the picker's scenery details beside it
};

// Shell to PADMEND, SHIFTSC, PLANAR: a file of FsPath, the utility run there, then
// back to KelPath.
void RunUtility(ShellState& s, const Utility& u) {
  DrawBox({.top = u.row, .left = 10, .bottom = u.row, .right = 40, .fg = kBlack, .bg = kYellow,
           .shadow = -2, .titleColour = kBlue, .title = PickerTitle(s)});
  PrintAt(u.prompt, u.row, 12, kBlackOnYellow);
  if (u.infoBox) DrawDetailsBox();
  const std::string name = PickOnPattern(s, s.FsPath + u.pattern).name;
  if (name.empty()) return;
  EndInBackslash(s.FsPath);
  const std::string program = u.program;
  if (!FileExists(s.FsPath + program)) {
    NotFound(program);
    s.Result = {.text = program + " is not in " + s.FsPath + ": nothing run", .refused = true};
    return;
  }
  ChangeToDir(s.FsPath);
  if (RunProgram({program, name})) s.Result.text = program + " ran on " + s.FsPath + name;
  else s.Result = {.text = program + " did not start", .refused = true};
  ChangeToDir(s.KelPath);
}

}  // namespace

namespace {

// An editor on the source file, then whether it changed, its lines and where the
// next line goes (a file that takes none is said in red).
void RunEditorOn(ShellState& s, const std::vector<std::string>& argv) {
  if (!NeedScenery(s)) return;
  const platform::dos::FileStamp before = platform::dos::StampOf(s.EditFile);
  if (!RunBeside(s, argv, false)) return;
  const SourceEnd e = ReadSourceEnd(s.EditFile);
  if (e.error != 0) return;
  const bool changed = platform::dos::StampOf(s.EditFile) != before;
  s.Result.text = s.EditFile + (changed ? " saved: " : " unchanged: ") + LinesCount(e.lines);
  if (e.endLine && e.afterEndLine) {
    s.Result.text += "; line " + std::to_string(e.afterEndLine) + " follows END on line " +
                     std::to_string(e.endLine) + ": no line is added";
    s.Result.refused = true;
  } else if (e.closed) {
    s.Result.text += std::string("; new lines go before ") +
                     (e.saveBeforeEnd ? "SAVE and END" : "END") + " (line " +
                     std::to_string(e.tailLine) + ")";
  }
}

}  // namespace

// Our own programs take the file after "--": it is never an option.
void RunEditor(ShellState& s) { RunEditorOn(s, {"KVPAD.EXE", "--", s.EditFile}); }
void RunQEdit(ShellState& s) { RunEditorOn(s, {"Q.EXE", s.EditFile}); }
void RunMemoryManager(ShellState& s) {
  std::string fsPath = s.FsPath;
  EndInBackslash(fsPath);
  const std::string config = fsPath + "CONFIG.AD1";
  const platform::dos::FileStamp before = platform::dos::StampOf(config);
  if (!RunBeside(s, {"KVMEM.EXE"}, false)) return;
  const platform::dos::FileStamp after = platform::dos::StampOf(config);
  s.Result.text = !after.exists     ? "kvmem ended; no " + config
                  : after == before ? "kvmem ended; " + config + " unchanged"
                                    : "kvmem ended; " + config + " saved";
}
void RunGuide(ShellState& s) {
  if (RunBeside(s, {"KVGUIDE.EXE"}, false)) s.Result.text = "kvguide ended";
}
void RunMap(ShellState& s) {
  if (RunBeside(s, {"KVMAP.EXE", "--", s.EditFile}, true)) s.Result.text = "kvmap ended: the map of " + s.EditFile;
}

std::optional<MapPick> PickOnMap(ShellState& s) {
  if (!ProgramExists("KVMAP.EXE")) {
    ErrorBeep();
    return std::nullopt;
  }
  // The answer comes back through a descriptor the map inherits, never the screen.
  const platform::AnswerChannel answer;
  if (answer.Descriptor() < 0) {
    ErrorBeep();
    return std::nullopt;
  }
  // The scenery's centre, for a source file whose header has none.
  std::vector<std::string> argv{"KVMAP.EXE", "--pick", std::to_string(answer.Descriptor())};
  const auto north = limits::Number(s.SceneryNorth), east = limits::Number(s.SceneryEast);
  if (north && east)
    argv.insert(argv.end(), {"--centre", TrimmedLine(s.SceneryNorth) + "," + TrimmedLine(s.SceneryEast)});
  argv.insert(argv.end(), {"--", s.EditFile});
  RunProgram(argv);
  MouseHide();
  // "NORTH,EAST" and a line end; anything else is no pick.
  const std::string text = answer.Read();
  const size_t comma = text.find(',');
  if (comma == std::string::npos || text.empty() || text.back() != '\n') return std::nullopt;
  MapPick pick{.north = text.substr(0, comma), .east = text.substr(comma + 1, text.size() - comma - 2)};
  auto number = [](const std::string& t) {
    return !t.empty() && t.size() <= 10 &&
           t.find_first_not_of("+-.0123456789") == std::string::npos;
  };
  if (!number(pick.north) || !number(pick.east)) return std::nullopt;
  return pick;
}

void RunPadmend(ShellState& s) {
  RunUtility(s, {"PADMEND.EXE", "PADMEND In What Scenery?", "*.SCN", 10, false});
}
void RunShiftsc(ShellState& s) {
  RunUtility(s, {"SHIFTSC.EXE", "SHIFTSC In What Scenery?", "*.SC1", 8, true});
}
void RunPlanar(ShellState& s) {
  RunUtility(s, {"PLANAR.EXE", "PLANAR In What Scenery?", "*.SC1", 8, true});
}

void RunSimulator(ShellState& s) {
  EndInBackslash(s.FsPath);
  if (!FileExists(s.FsPath + "FS4.EXE")) {
    NotFound("FS4.EXE");
    ShowMessage("Check KAVIRON Setup");
    s.Result = {.text = "FS4.EXE is not in " + s.FsPath + ": check Files / Setup KAVIRON", .refused = true};
    return;
  }
  ChangeToDir(s.FsPath);
  ReplaceShell("FS4.EXE");
  ChangeToDir(s.KelPath);  // still here: it could not start
  s.Result = {.text = "FS4.EXE did not start", .refused = true};
}

}  // namespace scenery
