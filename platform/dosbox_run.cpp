// Running DOSBox: a private directory per run (configuration, DOSBox's own output,
// HOME), DOSBox in its own process group, a wait that shows the seconds elapsed and
// ends DOSBox on Esc, and the reports the user reads when a run fails or is stopped.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/dos_internal.h"
#include "platform/dosbox.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/platform_state.h"

extern char** environ;

namespace platform {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr auto kTermGrace = std::chrono::seconds(3);
constexpr size_t kReportLines = 8;
constexpr size_t kReportWidth = 70;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

void Report(const std::vector<std::string>& lines) {
  if (const auto& report = State().dosRunHooks.report) report(lines);
}

// A private directory for one run, removed with everything in it.
class RunDir {
 public:
  RunDir() {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "kaviron-dosbox-XXXXXX").string();
    if (!ec && mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~RunDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  RunDir(const RunDir&) = delete;
  RunDir& operator=(const RunDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool WriteHostFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// What DOSBox finds in its environment: HOME is the run's own directory, so no
// file of the user's home is read or written; headless, SDL's dummy drivers.
std::vector<std::pair<std::string, std::string>> EnvironmentOverrides(const std::string& home,
                                                                      bool window) {
  std::vector<std::pair<std::string, std::string>> set{{"HOME", home}};
  if (!window) {
    set.emplace_back("SDL_VIDEODRIVER", "dummy");
    set.emplace_back("SDL_AUDIODRIVER", "dummy");
  } else if (Env("XAUTHORITY").empty() && !Env("HOME").empty()) {
    // The display's key stays where the X libraries look for it by default.
    std::string key = Env("HOME") + "/.Xauthority";
    if (access(key.c_str(), R_OK) == 0) set.emplace_back("XAUTHORITY", key);
  }
  return set;
}

std::vector<std::string> Environment(
    const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const auto& [name, value] : overrides)
      if (entry.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
  return env;
}

// Sets variables for a program started in place of this process; puts them back
// when that fails.
class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(const std::vector<std::pair<std::string, std::string>>& overrides) {
    for (const auto& [name, value] : overrides) {
      const char* old = std::getenv(name.c_str());
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  ~EnvironmentGuard() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// DOSBox in its own process group (its priority setting and the stop reach only
// it), input from /dev/null, output into the run's directory, started there.
pid_t StartDosBox(std::vector<std::string> argv, std::vector<std::string> env,
                  const std::string& dir, const std::string& outFile, int& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
#else
  (void)dir;
#endif
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, empty;
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &empty);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  auto args = Pointers(argv);
  auto envp = Pointers(env);
  pid_t pid = 0;
  error = posix_spawn(&pid, argv[0].c_str(), &actions, &attr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return error == 0 ? pid : -1;
}

// A real pause: DOSBox runs in real time whatever clock the back end keeps.
void SleepPoll() {
  timespec ts{0, static_cast<long>(std::chrono::nanoseconds(kPollInterval).count())};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

bool Reap(pid_t pid, int& status, int options) {
  for (;;) {
    pid_t w = waitpid(pid, &status, options);
    if (w == pid) return true;
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) {
      status = 0;  // not ours any more: nothing left to wait for
      return true;
    }
    return false;
  }
}

void EndDosBox(pid_t pid, int& status) {
  kill(-pid, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + kTermGrace;
  while (std::chrono::steady_clock::now() < deadline) {
    if (Reap(pid, status, WNOHANG)) return;
    SleepPoll();
  }
  kill(-pid, SIGKILL);
  Reap(pid, status, 0);
}

struct WaitOutcome {
  int status = 0;
  bool stopped = false;
  int seconds = 0;
};

// Waits for DOSBox, telling the shell the seconds elapsed; Esc ends it. Other keys
// typed meanwhile are dropped.
WaitOutcome WaitForDosBox(pid_t pid, const std::string& program) {
  WaitOutcome outcome;
  const auto start = std::chrono::steady_clock::now();
  int shown = -1;
  for (;;) {
    if (shown >= 0 && Reap(pid, outcome.status, WNOHANG)) break;
    outcome.seconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count());
    if (outcome.seconds != shown) {
      shown = outcome.seconds;
      if (const auto& progress = State().dosRunHooks.progress) progress(program, shown);
      Host().Present();
    }
    Key key;
    while (KeyWaiting() && TryReadKey(key))
      if (key.ch == kEsc) outcome.stopped = true;
    if (outcome.stopped) {
      EndDosBox(pid, outcome.status);
      break;
    }
    SleepPoll();
  }
  return outcome;
}

// The last lines of a host text file, fit for a box: control characters as blanks,
// each cut to the box's width.
std::vector<std::string> LastLines(const std::string& hostPath, size_t count) {
  std::ifstream in(hostPath, std::ios::binary);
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

void TellNoDosBox(const DosBoxSettings& settings, const std::string& program) {
  if (State().toldNoDosBox) return;
  State().toldNoDosBox = true;
  std::vector<std::string> lines{program + " is a DOS program: DOSBox is needed to run it."};
  if (settings.off)
    lines.push_back("DOSBox is switched off (KAVIRON_DOSBOX=off).");
  else if (!Env("KAVIRON_DOSBOX").empty())
    lines.push_back("KAVIRON_DOSBOX names no program: " + Env("KAVIRON_DOSBOX"));
  else
    lines.push_back("No dosbox was found on PATH.");
  lines.push_back("Install it with:  apt-get install dosbox");
  Report(lines);
}

// The settings and the plan of a run; false (with the user told) when it cannot be made.
bool Prepare(const DosRunRequest& in, DosBoxSettings& settings, DosRunRequest& request,
             DosRunPlan& plan, SpawnResult& refused) {
  settings = ReadDosBoxSettings();
  if (settings.off || settings.executable.empty()) {
    TellNoDosBox(settings, in.program);
    refused = {kNoDosBox, 0};
    return false;
  }
  request = in;
  request.window = settings.window;
  plan = PlanDosRun(request);
  if (!plan.refusal.empty()) {
    Report({request.program + " was not started.", plan.refusal});
    refused = {kRefusedByDosBox, 0};
    return false;
  }
  return true;
}

std::string StatusText(int status) {
  if (WIFSIGNALED(status)) return "DOSBox was ended by signal " + std::to_string(WTERMSIG(status)) + ".";
  return "DOSBox ended with code " + std::to_string(WEXITSTATUS(status)) + ".";
}

// Starts DOSBox in a private directory and waits for it; what the user must read
// goes to report.
void Run(const DosBoxSettings& settings, const DosRunRequest& request, const DosRunPlan& plan,
         SpawnResult& result, std::vector<std::string>& report) {
  RunDir dir;
  const std::string conf = dir.path() + "/dosbox.conf";
  const std::string out = dir.path() + "/dosbox.out";
  if (dir.path().empty() || !WriteHostFile(conf, plan.config)) {
    int err = errno;
    report = {request.program + " was not started.",
              "No private directory for DOSBox: " + std::string(std::strerror(err))};
    result = {dos::ErrorFromErrno(err), 0};
    return;
  }
  Host().Present();
  int error = 0;
  pid_t pid = StartDosBox({settings.executable, "-conf", conf},
                          Environment(EnvironmentOverrides(dir.path(), request.window)), dir.path(),
                          out, error);
  if (pid < 0) {
    report = {request.program + " was not started.",
              "DOSBox (" + settings.executable + ") could not be started: " + std::strerror(error)};
    result = {dos::ErrorFromErrno(error), 0};
    return;
  }

  WaitOutcome outcome = WaitForDosBox(pid, request.program);
  if (outcome.stopped) {
    result.stopped = true;
    result.exitCode = 128 + SIGTERM;
    report = {request.program + " was stopped after " + std::to_string(outcome.seconds) + " s."};
    AddLog(report, plan.logName);
  } else if (!WIFEXITED(outcome.status) || WEXITSTATUS(outcome.status) != 0) {
    result.error = kDosBoxFailed;
    result.exitCode = WIFEXITED(outcome.status) ? WEXITSTATUS(outcome.status)
                                                : 128 + WTERMSIG(outcome.status);
    report = {request.program + " did not run: " + StatusText(outcome.status)};
    for (const auto& line : LastLines(out, kReportLines / 2)) report.push_back(line);
    AddLog(report, plan.logName);
  }
}

}  // namespace

void SetDosRunHooks(DosRunHooks hooks) { State().dosRunHooks = std::move(hooks); }

SpawnResult RunDosProgram(const DosRunRequest& in) {
  DosBoxSettings settings;
  DosRunRequest request;
  DosRunPlan plan;
  SpawnResult result;
  if (!Prepare(in, settings, request, plan, result)) return result;
  std::vector<std::string> report;
  Run(settings, request, plan, result, report);
  // The run's directory is gone by now; the report may wait for the user.
  if (!report.empty()) Report(report);
  return result;
}

SpawnResult ReplaceWithDosProgram(const DosRunRequest& in) {
  DosBoxSettings settings;
  DosRunRequest request;
  DosRunPlan plan;
  SpawnResult result;
  if (!Prepare(in, settings, request, plan, result)) return result;

  // DOSBox reads its configuration through an inherited descriptor: the file and its
  // directory are gone before it starts, so nothing is left behind.
  dos::UniqueFd conf;
  std::string home;
  {
    RunDir dir;
    home = dir.path();
    const std::string path = dir.path() + "/dosbox.conf";
    if (!dir.path().empty() && WriteHostFile(path, plan.config))
      conf = dos::UniqueFd(open(path.c_str(), O_RDONLY));
  }
  if (conf.get() < 0) {
    int err = errno;
    Report({request.program + " was not started.",
            "No private directory for DOSBox: " + std::string(std::strerror(err))});
    return {dos::ErrorFromErrno(err), 0};
  }
  EnvironmentGuard environment(EnvironmentOverrides(home, request.window));
  result = Host().Replace(settings.executable,
                          {settings.executable, "-conf", "/dev/fd/" + std::to_string(conf.get())},
                          dos::CurrentHostDir());
  Report({request.program + " was not started.",
          "DOSBox (" + settings.executable + ") could not be started."});
  return result;
}

}  // namespace platform
