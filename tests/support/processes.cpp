/*
 * Process helpers for tests that read /proc: ReadStat pulls state and process group from a stat
 * file, and Alive, GroupMembers, AwaitGroupGone and KillGroup build on it. AsUnprivilegedUser
 * forks, drops privileges when running as root, runs the checks and sends their answer back
 * through a pipe. JobOf makes a print job source whose position lives in the returned closure.
 */
#include "tests/support/processes.h"

#include <dirent.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace test_support {
namespace {

// State and group of a process from /proc/<pid>/stat (the name may hold blanks).
bool ReadStat(pid_t pid, char& state, pid_t& group) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // The name in parentheses may hold blanks or ')', so fields are read after the last ')': state,
  // parent, group. A process gone meanwhile yields empty text and false.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 1));
  pid_t parent = 0;
  return static_cast<bool>(rest >> state >> parent >> group);
}

constexpr uid_t kNobody = 65534;

// In the forked child: the tree to nobody, then nobody; "" or why not.
std::string BecomeNobody(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // lchown hands over links themselves, not what they point to.
  bool given = lchown(dir.c_str(), kNobody, kNobody) == 0;
  for (fs::recursive_directory_iterator it(dir, ec), end; given && !ec && it != end; it.increment(ec))
    given = lchown(it->path().c_str(), kNobody, kNobody) == 0;
  if (!given || ec) return "cannot hand " + dir + " to nobody";
  // Groups and gid go before uid, since after setuid there is no privilege left to change them.
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
    return "cannot become nobody";
  if (access(dir.c_str(), R_OK | W_OK | X_OK) != 0) return "nobody cannot reach " + dir;
  return "";
}

}  // namespace

std::string AsUnprivilegedUser(const std::string& dir, const std::function<std::string()>& checks) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe for the checks' answer";
  const pid_t pid = fork();
  if (pid < 0) return "cannot fork for the checks";
  if (pid == 0) {
    close(fds[0]);
    std::string answer = geteuid() == 0 ? BecomeNobody(dir) : "";
    if (answer.empty()) answer = checks();
    for (size_t at = 0; at < answer.size();) {
      const ssize_t n = write(fds[1], answer.data() + at, answer.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    // _exit skips the exit handlers and stdio flushes the child copied from the parent.
    _exit(0);
  }
  // Closing the write end lets read return 0 once the child has closed its copy, which ends the
  // loop; EINTR is retried.
  close(fds[1]);
  std::string answer;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
    if (n > 0) answer.append(buf, static_cast<size_t>(n));
    else if (errno != EINTR) break;
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return answer + " (the checks did not end normally)";
  return answer;
}

bool Alive(pid_t pid) {
  char state = 0;
  pid_t group = 0;
  return ReadStat(pid, state, group) && state != 'Z' && state != 'X';
}

std::vector<pid_t> GroupMembers(pid_t group) {
  std::vector<pid_t> members;
  std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
  if (!proc) return members;
  while (const dirent* entry = readdir(proc.get())) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    char state = 0;
    pid_t of = 0;
    if (ReadStat(static_cast<pid_t>(pid), state, of) && of == group && state != 'Z' && state != 'X')
      members.push_back(static_cast<pid_t>(pid));
  }
  return members;
}

std::vector<pid_t> AwaitGroupGone(pid_t group, int timeoutMs) {
  std::vector<pid_t> members = GroupMembers(group);
  // Polls every 20 ms, so the default 3000 gives at most 150 scans. What remains is returned, and
  // it is empty when the group is gone.
  for (int waited = 0; !members.empty() && waited < timeoutMs; waited += 20) {
    usleep(20'000);
    members = GroupMembers(group);
  }
  return members;
}

void KillGroup(pid_t group) {
  // Kills in one pass, so a member started after the scan is not killed.
  for (pid_t pid : GroupMembers(group)) kill(pid, SIGKILL);
}

platform::PrintJobSource JobOf(std::string bytes, size_t partSize, int failAfter) {
  size_t at = 0;
  int parts = 0;
  // at and parts live in the mutable closure, so each call continues where the last stopped. 10000
  // bytes in parts of 4096 give 4096, 4096 and 1808, then kEnd; with failAfter 1 the job gives one
  // part, then kFailed.
  return [bytes = std::move(bytes), partSize, failAfter, at, parts](std::string& part) mutable {
    if (failAfter >= 0 && parts == failAfter) return platform::JobPart::kFailed;
    if (at >= bytes.size()) return platform::JobPart::kEnd;
    part = bytes.substr(at, partSize);
    at += part.size();
    ++parts;
    return platform::JobPart::kMore;
  };
}

}  // namespace test_support
