// Starts a program on an 80x25 pseudo-terminal and measures it as a user's
// terminal sees it:
//   - time to the first settled frame (start to the last byte before the screen
//     has been quiet for --quiet ms) and the bytes of that frame;
//   - CPU use over --idle seconds of idling (/proc/<pid>/stat), wake-ups per second
//     meanwhile (context switches, /proc/<pid>/status) and bytes written;
//   - peak resident memory (VmHWM of /proc/<pid>/status);
//   - for every --step: the bytes written in answer and the time from sending the
//     keys to the last byte of the answer.
//
//   ptybench [--label NAME] [--cwd DIR] [--env K=V]... [--ready TEXT] [--idle S]
//            [--quiet MS] [--repeat N] [--step NAME=KEYS]... [--tsv] [--dump] -- PROGRAM [ARGS...]
//
// KEYS are bytes with C escapes (\e \r \t \n \xHH \\) and key names in braces:
// {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {Enter} {Esc}
// {Tab} {ShiftTab} {F1}..{F5} {BS}, and {click:ROW,COL}. --repeat N runs each step
// N times and reports the bytes of the first run and the median settle time of
// the runs that drew something.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Step {
  std::string name, keys;
};

struct Config {
  std::string label;
  e2e::Options options;
  std::string ready;
  double idleSeconds = 5;
  int quietMs = 50;
  int repeat = 1;
  std::vector<Step> steps;
  bool tsv = false;
  bool dump = false;  // print each step's output bytes (escaped) to stderr
};

void Usage() {
  std::fprintf(stderr,
               "usage: ptybench [--label NAME] [--cwd DIR] [--env K=V]... [--ready TEXT] [--idle S]\n"
               "                [--quiet MS] [--repeat N] [--step NAME=KEYS]... [--tsv] [--dump] -- PROGRAM [ARGS...]\n");
  std::exit(2);
}

std::string KeyName(const std::string& name) {
  static const std::pair<const char*, std::string_view> kNames[] = {
      {"Up", e2e::keys::kUp},       {"Down", e2e::keys::kDown},   {"Left", e2e::keys::kLeft},
      {"Right", e2e::keys::kRight}, {"Home", e2e::keys::kHome},   {"End", e2e::keys::kEnd},
      {"PgUp", e2e::keys::kPgUp},   {"PgDn", e2e::keys::kPgDn},   {"Ins", e2e::keys::kIns},
      {"Del", e2e::keys::kDel},     {"Enter", e2e::keys::kEnter}, {"Esc", e2e::keys::kEsc},
      {"Tab", e2e::keys::kTab},     {"ShiftTab", e2e::keys::kShiftTab}, {"F1", e2e::keys::kF1},
      {"F2", e2e::keys::kF2},       {"F3", e2e::keys::kF3},       {"F4", e2e::keys::kF4},
      {"F5", e2e::keys::kF5},       {"BS", e2e::keys::kBackspace},
  };
  for (const auto& [n, bytes] : kNames)
    if (name == n) return std::string(bytes);
  int row = 0, col = 0;
  if (std::sscanf(name.c_str(), "click:%d,%d", &row, &col) == 2) {
    std::string at = std::to_string(col) + ";" + std::to_string(row);
    return "\x1b[<35;" + at + "M\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
  }
  std::fprintf(stderr, "unknown key name {%s}\n", name.c_str());
  std::exit(2);
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '{') {
      size_t end = s.find('}', i);
      if (end == std::string::npos) Usage();
      out += KeyName(s.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '\\' && i + 1 < s.size()) {
      char e = s[++i];
      switch (e) {
        case 'e': out += '\x1b'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'x':
          if (i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
          }
          break;
        default: out += e; break;
      }
    } else {
      out += c;
    }
  }
  return out;
}

Config Parse(int argc, char** argv) {
  Config c;
  int i = 1;
  auto next = [&]() -> std::string {
    if (i + 1 >= argc) Usage();
    return argv[++i];
  };
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") {
      ++i;
      break;
    } else if (a == "--label") {
      c.label = next();
    } else if (a == "--cwd") {
      c.options.cwd = next();
    } else if (a == "--env") {
      std::string kv = next();
      size_t eq = kv.find('=');
      if (eq == std::string::npos) Usage();
      c.options.env.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (a == "--ready") {
      c.ready = next();
    } else if (a == "--idle") {
      c.idleSeconds = std::atof(next().c_str());
    } else if (a == "--quiet") {
      c.quietMs = std::atoi(next().c_str());
    } else if (a == "--repeat") {
      c.repeat = std::max(1, std::atoi(next().c_str()));
    } else if (a == "--step") {
      std::string s = next();
      size_t eq = s.find('=');
      if (eq == std::string::npos) Usage();
      c.steps.push_back({s.substr(0, eq), Unescape(s.substr(eq + 1))});
    } else if (a == "--dump") {
      c.dump = true;
    } else if (a == "--tsv") {
      c.tsv = true;
    } else {
      Usage();
    }
  }
  if (i >= argc) Usage();
  c.options.program = argv[i++];
  for (; i < argc; ++i) c.options.args.push_back(argv[i]);
  if (c.label.empty()) c.label = c.options.program.substr(c.options.program.rfind('/') + 1);
  return c;
}

// Pumps until the output has been quiet for quietMs (or maxMs passed).
void AwaitQuiet(e2e::Terminal& t, int quietMs, int maxMs = 10000) { t.Settle(quietMs, maxMs); }

using StepResult = e2e::Terminal::StepMeasure;

StepResult RunStep(e2e::Terminal& t, const Step& step, int quietMs) { return t.MeasureStep(step.keys, quietMs); }

std::string Escaped(const std::string& raw) {
  std::string out;
  for (unsigned char ch : raw) {
    if (ch == 0x1b) {
      out += "\\e";
    } else if (ch < 0x20 || ch == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", ch);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}


}  // namespace

int main(int argc, char** argv) {
  Config c = Parse(argc, argv);
  e2e::Terminal t;
  auto start = Clock::now();
  if (!t.Start(c.options)) {
    std::fprintf(stderr, "cannot start %s\n", c.options.program.c_str());
    return 1;
  }
  if (!c.ready.empty() && !t.WaitForText(c.ready, 10000)) {
    std::fprintf(stderr, "%s: \"%s\" did not appear\n%s\n", c.label.c_str(), c.ready.c_str(), t.ScreenText().c_str());
    return 1;
  }
  AwaitQuiet(t, c.quietMs);
  double firstMs = Ms(t.LastOutputTime() - start);
  size_t firstBytes = t.BytesReceived();
  if (t.Exited()) {
    std::fprintf(stderr, "%s ended at once\n%s\n", c.label.c_str(), t.ScreenText().c_str());
    return 1;
  }

  const e2e::Terminal::IdleMeasure idle = t.MeasureIdle(static_cast<int>(c.idleSeconds * 1000));

  std::vector<std::pair<std::string, StepResult>> steps;
  for (const Step& s : c.steps) {
    std::vector<double> times;
    StepResult r;
    for (int k = 0; k < c.repeat; ++k) {
      StepResult one = RunStep(t, s, c.quietMs);
      if (c.dump) std::fprintf(stderr, "[%s #%d] %s\n", s.name.c_str(), k + 1, Escaped(t.RawOutput()).c_str());
      if (k == 0) r.bytes = one.bytes;
      if (one.bytes > 0) times.push_back(one.settleMs);
    }
    std::sort(times.begin(), times.end());
    r.settleMs = times.empty() ? 0 : times[times.size() / 2];
    steps.emplace_back(s.name, r);
  }
  long rssKb = t.MemoryKb("VmHWM");
  t.Signal(SIGTERM);
  t.WaitExit(3000);

  if (c.tsv) {
    std::printf("%s\tfirst_frame_ms\t%.2f\n%s\tfirst_frame_bytes\t%zu\n", c.label.c_str(), firstMs, c.label.c_str(),
                firstBytes);
    std::printf("%s\tidle_cpu_percent\t%.3f\n%s\tidle_wakeups_per_s\t%.1f\n%s\tidle_bytes\t%zu\n", c.label.c_str(),
                idle.cpuPercent, c.label.c_str(), idle.wakeupsPerSecond, c.label.c_str(), idle.bytes);
    std::printf("%s\tpeak_rss_kib\t%ld\n", c.label.c_str(), rssKb);
    for (const auto& [name, r] : steps)
      std::printf("%s\tstep:%s\t%zu bytes\t%.2f ms\n", c.label.c_str(), name.c_str(), r.bytes, r.settleMs);
  } else {
    std::printf("%-10s first frame %8.2f ms %7zu bytes | idle CPU %6.3f %%, %.1f wake-ups/s (%zu bytes in %.1f s) | peak RSS %6.2f MiB\n",
                c.label.c_str(), firstMs, firstBytes, idle.cpuPercent, idle.wakeupsPerSecond, idle.bytes, idle.seconds,
                rssKb / 1024.0);
    for (const auto& [name, r] : steps)
      std::printf("%-10s   step %-24s %7zu bytes  settled in %7.2f ms\n", c.label.c_str(), name.c_str(), r.bytes,
                  r.settleMs);
  }
  return 0;
}
