// What the benchmarks share: times in milliseconds and their medians, the
// pseudo-terminal's floor, and a program's run to its end with its peak memory.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The pseudo-terminal's floor: a program of the host layer (termdemo) that draws
// one frame and waits, from its start to that frame settled; the median of runs,
// negative when it did not start.
inline double FloorMs(int runs, int quietMs, int rows = 25, int cols = 80) {
  e2e::Options o;
  o.program = e2e::Bin("termdemo");
  o.rows = rows;
  o.cols = cols;
  std::vector<double> first;
  for (int run = 0; run < runs; ++run) {
    e2e::Terminal t;
    const auto start = Clock::now();
    if (!t.Start(o) || !t.WaitForText("KAVIRON termdemo", 10000)) return -1;
    t.Settle(quietMs);
    first.push_back(Ms(t.LastOutputTime() - start));
    t.Signal(SIGTERM);
    t.WaitExit();
  }
  return Median(first);
}

// A key's answer on a program in t: the median of runs of keys (back undoing it
// between them), and the bytes of the first.
inline double StepMedian(e2e::Terminal& t, const std::string& keys, const std::string& back, int runs,
                         int quietMs, size_t& bytes) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const e2e::Terminal::StepMeasure m = t.MeasureStep(keys, quietMs);
    if (run == 0) bytes = m.bytes;
    times.push_back(m.settleMs);
    t.MeasureStep(back, quietMs);
  }
  return Median(times);
}

struct RunMeasure {
  double ms = -1;  // negative: it failed
  double peakMiB = 0;
};

// One run of a program in dir with drive C there (its output to /dev/null): the time
// to its end and its peak resident memory.
inline RunMeasure RunToEnd(const std::string& program, const std::filesystem::path& dir,
                           const std::vector<std::string>& args) {
  RunMeasure m;
  std::fflush(nullptr);  // nothing buffered goes with the child
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return m;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0 || !std::freopen("/dev/null", "w", stdout) ||
        !std::freopen("/dev/null", "w", stderr))
      _exit(127);
    setenv("KAVIRON_DRIVES", ("C=" + dir.string()).c_str(), 1);
    const std::string name = std::filesystem::path(program).filename();
    std::vector<char*> argv = {const_cast<char*>(name.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return m;
  m.ms = Ms(Clock::now() - start);
  m.peakMiB = usage.ru_maxrss / 1024.0;
  return m;
}

}  // namespace bench
