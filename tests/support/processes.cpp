#include "tests/support/processes.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace test_support {
namespace {

// State and group of a process from /proc/<pid>/stat (the name may hold blanks).
bool ReadStat(pid_t pid, char& state, pid_t& group) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 1));
  pid_t parent = 0;
  return static_cast<bool>(rest >> state >> parent >> group);
}

}  // namespace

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
  for (int waited = 0; !members.empty() && waited < timeoutMs; waited += 20) {
    usleep(20'000);
    members = GroupMembers(group);
  }
  return members;
}

void KillGroup(pid_t group) {
  for (pid_t pid : GroupMembers(group)) kill(pid, SIGKILL);
}

platform::PrintJobSource JobOf(std::string bytes, size_t partSize, int failAfter) {
  size_t at = 0;
  int parts = 0;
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
