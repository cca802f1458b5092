// DOSBox settings and the configuration of one run.
#include "platform/dosbox.h"

#include "platform/dos_internal.h"
#include "platform/dosfs.h"
#include "platform/host_env.h"

namespace platform {
namespace {

// A batch line of the autoexec expands "%"; "%%" gives one.
std::string BatchText(const std::string& text) {
  // Doubles each percent sign so the batch line expands it back to one: "50%" becomes "50%%", and
  // "c dir%x" becomes "c dir%%x".
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

// Read as unsigned char so bytes of 128 and above are not taken for control characters; only bytes
// below blank and DEL count.
bool HasControl(const std::string& text) {
  for (unsigned char c : text)
    if (c < ' ' || c == 127) return true;
  return false;
}

// Characters the DOSBox command shell reads as redirection or a pipe.
bool HasShellSyntax(const std::string& text) {
  return text.find_first_of("<>|") != std::string::npos;
}

// Longest mount path DOSBox keeps (its own limit is 512 bytes with the separator).
constexpr size_t kMountPathLimit = 500;

// Index 0 gives "A:", 3 gives "D:"; callers pass 0 to 25.
std::string DriveName(int index) { return std::string(1, static_cast<char>('A' + index)) + ":"; }

// Walks the letters A to Z and returns the first problem found, or "" when every mapped drive can
// be mounted. A quote would end the quoted path in the autoexec mount line, so it is refused along
// with control characters and over-long roots.
std::string CheckDrives() {
  const auto& drives = dos::Dos().drives;
  for (int i = 0; i < 26; ++i) {
    const dos::Drive& d = drives[i];
    if (!d.mapped) continue;
    if (i == 'Z' - 'A') return "Drive Z: is DOSBox's own; map the files to another letter.";
    if (d.root.find('"') != std::string::npos || HasControl(d.root) ||
        d.root.size() > kMountPathLimit)
      return "DOSBox cannot mount the directory of drive " + DriveName(i) + " (" + d.root +
             "): no quotes or control characters, at most 500 bytes.";
  }
  return "";
}

// The autoexec makes this directory current with a DOS cd, so each component of the current
// drive's directory must be an 8.3 name; "Long Directory" is refused here.
std::string CheckCurrentDir() {
  const dos::Drive& d = dos::Dos().drives[dos::Dos().current];
  for (const auto& name : d.current)
    if (!dos::FitsDosName(name))
      return "DOSBox cannot make " + dos::DosPathOf(dos::CurrentHostDir()) +
             " current: \"" + name + "\" is not an 8.3 DOS name.";
  return "";
}

// "C:\KAV\KEL03.EXE" with separators "\\/:" gives "KEL03.EXE"; a path without a separator comes
// back whole.
std::string LeafOf(const std::string& path, const char* separators) {
  size_t split = path.find_last_of(separators);
  return split == std::string::npos ? path : path.substr(split + 1);
}

}  // namespace

DosBoxSettings ReadDosBoxSettings() {
  DosBoxSettings settings;
  // "off" in any case switches DOSBox off and skips the search; an unset or empty value looks for
  // "dosbox".
  std::string choice = EnvValue("KAVIRON_DOSBOX");
  if (dos::LowerAscii(choice) == "off")
    settings.off = true;
  else
    settings.executable = FindExecutable(choice.empty() ? "dosbox" : choice);
  std::string video = dos::LowerAscii(EnvValue("KAVIRON_DOSBOX_VIDEO"));
  // Any other value, unset or unrecognised ("bogus"), falls through to display detection, so an
  // empty DISPLAY counts as no display.
  if (video == "window")
    settings.window = true;
  else if (video == "none")
    settings.window = false;
  else
    settings.window = !EnvValue("DISPLAY").empty() || !EnvValue("WAYLAND_DISPLAY").empty();
  return settings;
}

DosRunPlan PlanDosRun(const DosRunRequest& request) {
  // The drive map and the current directory read below come from the DOS state, so it must be
  // initialised first.
  dos::EnsureInit();
  DosRunPlan plan;
  // Each word gets one leading blank: args {"TOWN.SC1", "50%"} give " TOWN.SC1 50%", and no args
  // give "".
  for (const auto& arg : request.args) plan.tail += " " + arg;

  const std::string& program = request.program;
  // The leading blank counts toward the limit: a single word of 125 characters gives a tail of 126
  // and is accepted, while 126 characters give 127 and are refused.
  if (plan.tail.size() > kDosTailLimit) {
    plan.refusal = "The command tail of " + program + " has " + std::to_string(plan.tail.size()) +
                   " characters; DOS takes at most 126.";
    return plan;
  }
  // The program name is checked together with the tail because both end up on the same autoexec
  // line.
  if (HasControl(program + plan.tail) || HasShellSyntax(program + plan.tail)) {
    plan.refusal = "The command line of " + program +
                   " holds a control character or one of < > | that DOSBox would take as a command.";
    return plan;
  }
  // DOSBox reaches the program only through a mount, by its DOS name, so the host file's own name
  // must fit 8.3.
  std::string hostLeaf = LeafOf(request.hostProgram, "/");
  if (!dos::FitsDosName(hostLeaf)) {
    plan.refusal = "DOSBox cannot run " + request.hostProgram + ": not an 8.3 DOS name.";
    return plan;
  }
  // The checks run in a fixed order and the first refusal wins, so a run with a long tail and a
  // bad drive reports only the tail.
  if (plan.refusal = CheckDrives(); !plan.refusal.empty()) return plan;
  if (plan.refusal = CheckCurrentDir(); !plan.refusal.empty()) return plan;

  std::string leaf = LeafOf(program, "\\/:");
  // The name is cut at the first dot and upper-cased: "kel03.exe" gives "KEL03.LOG", and a leaf
  // without a dot is used whole. A windowed run keeps an empty logName, so its output is not
  // redirected.
  if (!request.window) plan.logName = dos::UpperAscii(leaf.substr(0, leaf.find('.'))) + ".LOG";

  std::string& c = plan.config;
  c += "# DOSBox configuration of one run of " + program + "; removed when the run ends.\n";
  // DOSBox raises its own priority (nice -4 when it may): not above the shell's.
  c += "[sdl]\npriority=normal,normal\n";
  if (!request.window) {
    // No display, no sound devices: a batch run.
    c += "output=surface\n";
    c += "[cpu]\ncycles=max\n";
    c += "[mixer]\nnosound=true\n";
    c += "[midi]\nmpu401=none\nmididevice=none\n";
    c += "[speaker]\npcspeaker=false\n";
  }
  c += "[autoexec]\n";
  const auto& drives = dos::Dos().drives;
  // Mounts are written in letter order, each path quoted with its percent signs doubled; they must
  // come before the securemode line, which stops further mounts.
  for (int i = 0; i < 26; ++i)
    if (drives[i].mapped)
      c += "@mount " + std::string(1, static_cast<char>('A' + i)) + " \"" +
           BatchText(drives[i].root) + "\"\n";
  // The program may not mount more of the host.
  c += "@config -securemode\n";
  c += "@" + DriveName(dos::Dos().current) + "\n";
  // The current directory, upper-cased after a leading backslash; at the root this gives "@cd \".
  c += "@cd \\" + BatchText(dos::UpperAscii(dos::CurrentDir())) + "\n";
  if (request.window) c += "@cls\n";
  // Escaped like the roots, so a "50%" in the tail reaches the program unchanged; in a headless
  // run the redirection to the log follows with no blank before it.
  c += "@" + BatchText(program + plan.tail);
  if (!plan.logName.empty()) c += ">" + plan.logName;
  // Ends DOSBox as soon as the program returns.
  c += "\n@exit\n";
  return plan;
}

}  // namespace platform
