// Running DOSBox: a private directory per run (configuration, DOSBox's own output)
// that is gone before DOSBox starts, HOME /dev/null, DOSBox in its own process group and
// killed with the shell, a wait that shows the seconds elapsed and ends DOSBox on
// Esc, and the reports the user reads when a run fails or is stopped.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/dos_internal.h"
#include "platform/dosbox.h"
#include "platform/dosfs.h"
#include "platform/host_env.h"
#include "platform/platform_state.h"
#include "platform/run_watch.h"
#include "platform/terminal_guard.h"

extern char** environ;

namespace platform {
namespace {

constexpr size_t kReportLines = 8;
constexpr size_t kReportWidth = 70;

bool WriteHostFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// What a run leaves DOSBox: its configuration (and its output file) as open
// descriptors of a private directory that is removed before DOSBox starts, so that
// nothing of the run stays on disk however the shell ends.
struct RunFiles {
  dos::UniqueFd config;  // inherited by DOSBox (no close-on-exec): /dev/fd/N
  dos::UniqueFd output;  // DOSBox's standard output and error, read back for reports
  int error = 0;         // errno when they could not be made

  std::string ConfigPath() const { return "/dev/fd/" + std::to_string(config.get()); }
};

RunFiles MakeRunFiles(const std::string& config, bool withOutput) {
  RunFiles files;
  std::error_code ec;
  std::string dir = (std::filesystem::temp_directory_path(ec) / "kaviron-dosbox-XXXXXX").string();
  if (ec || !mkdtemp(dir.data())) {
    files.error = ec ? ec.value() : errno;
    return files;
  }
  term::WatchRunDir(dir.c_str());
  const auto& [configName, outputName] = term::kRunDirFiles;
  const std::string conf = dir + "/" + configName;
  // Screenshots and recordings (window keys) would go below DOSBox's directory.
  if (WriteHostFile(conf, "[dosbox]\ncaptures=" + dir + "/capture\n" + config)) {
    files.config = dos::UniqueFd(open(conf.c_str(), O_RDONLY));
    if (withOutput)
      files.output = dos::UniqueFd(
          open((dir + "/" + outputName).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  }
  if (files.config.get() < 0 || (withOutput && files.output.get() < 0)) files.error = errno ? errno : EIO;
  std::filesystem::remove_all(dir, ec);
  term::WatchRunDir(nullptr);
  return files;
}

// What DOSBox finds in its environment: HOME is /dev/null, so no file of the user's
// home is read or written and nothing can be made below it (DOSBox and its sound
// library make their directories there, parents included); headless, SDL's dummy
// drivers.
std::vector<std::string> Environment(bool window) {
  std::vector<std::pair<std::string, std::string>> set{{"HOME", "/dev/null"}};
  if (!window) {
    set.emplace_back("SDL_VIDEODRIVER", "dummy");
    set.emplace_back("SDL_AUDIODRIVER", "dummy");
  } else if (EnvValue("XAUTHORITY").empty() && !EnvValue("HOME").empty()) {
    // The display's key stays where the X libraries look for it by default.
    std::string key = EnvValue("HOME") + "/.Xauthority";
    if (access(key.c_str(), R_OK) == 0) set.emplace_back("XAUTHORITY", key);
  }
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const auto& [name, value] : set)
      if (entry.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : set) env.push_back(name + "=" + value);
  return env;
}

// Text lines fit for a box: control characters as blanks, each cut to the box's
// width, trailing empty lines dropped, the last count kept.
std::vector<std::string> LastLines(std::istream& in, size_t count) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line)
      if (static_cast<unsigned char>(c) < ' ' || c == 127) c = ' ';
    if (line.size() > kReportWidth) line.resize(kReportWidth);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
  if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<long>(count));
  return lines;
}

std::vector<std::string> LastLines(const std::string& hostPath, size_t count) {
  std::ifstream in(hostPath, std::ios::binary);
  return LastLines(in, count);
}

// The last lines DOSBox wrote to its output file.
std::vector<std::string> LastLines(const dos::UniqueFd& fd, size_t count) {
  std::string text;
  char buf[4096];
  for (off_t at = 0;;) {
    ssize_t n = pread(fd.get(), buf, sizeof buf, at);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    at += n;
  }
  std::istringstream in(text);
  return LastLines(in, count);
}

// "Output in C:\KAV\KEL03.LOG:" and its last lines.
void AddLog(std::vector<std::string>& lines, const std::string& logName) {
  if (logName.empty()) return;
  std::string dir = dos::DosPathOf(dos::CurrentHostDir());
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  std::string host;
  std::vector<std::string> log;
  if (dos::ResolvePath(logName, host) == dos::kOk) log = LastLines(host, kReportLines);
  if (log.empty()) {
    lines.push_back("No output in " + dir + logName + ".");
    return;
  }
  lines.push_back("Output in " + dir + logName + ":");
  lines.insert(lines.end(), log.begin(), log.end());
}

// The DOSBox to run with; none (the user told, once per process) when it is
// switched off or missing.
std::optional<DosBoxSettings> UsableDosBox(const std::string& program) {
  DosBoxSettings settings = ReadDosBoxSettings();
  if (!settings.off && !settings.executable.empty()) return settings;
  if (State().toldNoDosBox) return std::nullopt;
  State().toldNoDosBox = true;
  std::vector<std::string> lines{program + " is a DOS program: DOSBox is needed to run it."};
  if (settings.off)
    lines.push_back("DOSBox is switched off (KAVIRON_DOSBOX=off).");
  else if (!EnvValue("KAVIRON_DOSBOX").empty())
    lines.push_back("KAVIRON_DOSBOX names no program: " + EnvValue("KAVIRON_DOSBOX"));
  else
    lines.push_back("No dosbox was found on PATH.");
  lines.push_back("Install it with:  apt-get install dosbox");
  ReportRun(lines);
  return std::nullopt;
}

struct PreparedRun {
  DosBoxSettings settings;
  DosRunRequest request;  // with the settings' window choice
  DosRunPlan plan;
};

// The run as DOSBox will take it; none (the user told why) when it cannot.
std::optional<PreparedRun> Prepare(const DosBoxSettings& settings, const DosRunRequest& in) {
  PreparedRun run{.settings = settings, .request = in, .plan = {}};
  run.request.window = settings.window;
  run.plan = PlanDosRun(run.request);
  if (!run.plan.refusal.empty()) {
    ReportRun({run.request.program + " was not started.", run.plan.refusal});
    return std::nullopt;
  }
  return run;
}

std::string StatusText(const SpawnResult& r) {
  if (r.signalled) return "DOSBox was ended by signal " + std::to_string(r.exitCode - 128) + ".";
  return "DOSBox ended with code " + std::to_string(r.exitCode) + ".";
}

struct RunOutcome {
  SpawnResult result;
  std::vector<std::string> report;  // what the user must read; empty when all went well
};

RunOutcome NoRunFiles(const std::string& program, int error) {
  return {.result = {.error = dos::ErrorFromErrno(error), .hostError = error},
          .report = {program + " was not started.",
                     "No private directory for DOSBox: " + std::string(std::strerror(error))}};
}

RunOutcome Run(const PreparedRun& run) {
  const std::string& program = run.request.program;
  const RunFiles files = MakeRunFiles(run.plan.config, true);
  if (files.error) return NoRunFiles(program, files.error);
  EscWatch watch(RunKind::kDosProgram, program);
  RunOutcome outcome;
  SpawnResult& result = outcome.result;
  result = Host().Run({.program = run.settings.executable,
                       .argv = {run.settings.executable, "-conf", files.ConfigPath()},
                       .cwd = dos::CurrentHostDir(),
                       .environment = Environment(run.request.window),
                       .input = "",
                       .outputFd = files.output.get(),
                       .lifecycle = Lifecycle::kGroupEndsWithUs,
                       .cancelled = std::ref(watch)});
  std::vector<std::string>& report = outcome.report;
  if (result.error) {
    report = {program + " was not started.", "DOSBox (" + run.settings.executable +
                                                 ") could not be started: " +
                                                 std::strerror(result.hostError)};
  } else if (result.stopped) {
    result.exitCode = 128 + SIGTERM;
    report = {program + " was stopped after " + std::to_string(watch.Seconds()) + " s."};
    AddLog(report, run.plan.logName);
  } else if (result.exitCode != 0) {
    report = {program + " did not run: " + StatusText(result)};
    for (const auto& line : LastLines(files.output, kReportLines / 2)) report.push_back(line);
    AddLog(report, run.plan.logName);
    result.error = kDosBoxFailed;
  }
  return outcome;
}

}  // namespace

SpawnResult RunDosProgram(const DosRunRequest& in) {
  const auto settings = UsableDosBox(in.program);
  if (!settings) return {.error = kNoDosBox};
  const auto run = Prepare(*settings, in);
  if (!run) return {.error = kRefusedByDosBox};
  const RunOutcome outcome = Run(*run);
  if (!outcome.report.empty()) ReportRun(outcome.report);
  return outcome.result;
}

SpawnResult ReplaceWithDosProgram(const DosRunRequest& in) {
  const auto settings = UsableDosBox(in.program);
  if (!settings) return {.error = kNoDosBox};
  const auto run = Prepare(*settings, in);
  if (!run) return {.error = kRefusedByDosBox};
  const RunFiles files = MakeRunFiles(run->plan.config, false);
  if (files.error) {
    const RunOutcome outcome = NoRunFiles(in.program, files.error);
    ReportRun(outcome.report);
    return outcome.result;
  }
  const SpawnResult result =
      Host().Replace({.program = run->settings.executable,
                      .argv = {run->settings.executable, "-conf", files.ConfigPath()},
                      .cwd = dos::CurrentHostDir(),
                      .environment = Environment(run->request.window)});
  ReportRun({in.program + " was not started.",
             "DOSBox (" + run->settings.executable + ") could not be started."});
  return result;
}

}  // namespace platform
