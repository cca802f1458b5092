// Benchmark of kvmap on source files of 5,000 lines placing 1,000 objects (made
// here and removed afterwards), on an 80x25 pseudo-terminal in 24-bit colour: the
// first settled frame, idling, pan and zoom steps (bytes and the time from the key
// to the last byte of the answer), peak memory; and kvmap --svg of the same file.
// Two spreads of the same objects: around ten airfields, as sceneries place them,
// and evenly over the whole area, where nearly every cell of the map changes with a
// zoom (the worst case). Medians of five runs. Then the peak memory of kvmap on two
// hostile files, on the terminal and with --list: 20 MB of placing lines without a
// position (four million problems), and one 1000-character heading taken by
// 100,000 objects.
//   kvmap_bench [path to kvmap]   (default: $KAVIRON_BIN/kvmap)
#include <algorithm>
#include <chrono>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/spawn_host.h"
#include "bench_support.h"
#include "tests/e2e/harness.h"

namespace fs = std::filesystem;

namespace {

using namespace e2e::keys;

using bench::Clock;
constexpr int kRuns = 5;
constexpr int kQuietMs = 50;
// The usual source: 1,000 objects in 5,000 lines; the large one: 100,000 objects.
struct Size {
  int objects, lines;
};
constexpr Size kUsual{.objects = 1000, .lines = 5000};
constexpr Size kLarge{.objects = 100000, .lines = 0};

using bench::Median;
using bench::Ms;

std::string Padded(const std::string& text) { return (text + std::string(70, ' ')).substr(0, 70) + "\r\n"; }

// The header, then 1,000 objects as a scenery has them, mostly library sceneries
// and macros with some radio aids (600 library, 250 macro, 60 VOR, 50 NDB, 20 COM,
// 20 ATIS) over about 110 NM: within a few miles of ten airfields, or evenly. Lines
// the map does not know fill up to 5,000.
bool MakeSource(const fs::path& file, bool even, Size size) {
  std::ofstream out(file, std::ios::binary);
  int lines = 0;
  auto line = [&](const std::string& text) {
    out << Padded(text);
    ++lines;
  };
  for (const char* h : {"~ TITLE       - BENCH FIELD", "~ NORTH       - 17300", "~ EAST        - 16600"})
    line(h);
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
  };
  int fieldNorth[10], fieldEast[10];
  for (int f = 0; f < 10; ++f) fieldNorth[f] = 16900 + next(800), fieldEast[f] = 16200 + next(800);
  for (int i = 0; i < size.objects; ++i) {
    const int f = i % 10;
    line("north, " + std::to_string(even ? 16900 + next(800) : fieldNorth[f] - 20 + next(40)));
    line("east, " + std::to_string(even ? 16200 + next(800) : fieldEast[f] - 20 + next(40)));
    const int k = i % 100;  // 60 library, 25 macro, 6 VOR, 5 NDB, 2 COM, 2 ATIS
    if (k < 60) {
      line("heading, " + std::to_string(1 + next(360)));
      line("library, HANGAR.SC0");
    } else if (k < 85) {
      line("macro, BEACON.MAC");
    } else if (k < 91) {
      line("freq, 113.7"), line("vor");
    } else if (k < 96) {
      line("freq, 350"), line("ndb");
    } else if (k < 98) {
      line("freq, 122.8"), line("units, NM"), line("range, 5"), line("msg1, \"TRAFFIC\"");
      line("com, ");
    } else {
      line("freq, 118.5"), line("id, \"KILO\""), line("rwyne, 9"), line("rwyse, 27");
      line("units, NM"), line("range, 10"), line("msg1, \"INFORMATION KILO\""), line("atis, ");
    }
  }
  while (lines < size.lines) line(lines % 2 ? "dots, 20," : "find, all");
  return static_cast<bool>(out);
}

bool Fail(const char* what, e2e::Terminal& t) {
  std::fprintf(stderr, "%s\n%s\n", what, t.ScreenText().c_str());
  return false;
}

// A step, and the keys that take the map back to where it was for the next run.
struct Step {
  const char* name;
  std::string keys, back;
};

// A notch of the mouse wheel over the map's middle (three Up or Down keys).
std::string Wheel(bool up) { return std::string("\x1b[<") + (up ? "64" : "65") + ";40;10M"; }

// The time of runs of kvmap with args to their end, in milliseconds.
double RunTime(const std::string& program, const fs::path& dir, std::vector<std::string> argv) {
  argv.insert(argv.begin(), "kvmap");
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    const platform::SpawnResult r =
        platform::HostRun({.program = program, .argv = argv, .cwd = dir.string()});
    times.push_back(Ms(Clock::now() - start));
    if (r.error != 0 || r.exitCode != 0) {
      std::fprintf(stderr, "kvmap %s failed (%d, %d)\n", argv[1].c_str(), r.error, r.exitCode);
      return -1;
    }
  }
  return Median(times);
}

bool Bench(const std::string& program, const fs::path& dir, const char* spread, Size size) {
  const std::string ready = std::to_string(size.objects) + " objects";
  // The title after a VOR more: one more object, or one not drawn past the limit.
  const std::string more = size.objects < 100000 ? std::to_string(size.objects + 1) + " objects"
                                                 : "1 not drawn";
  e2e::Options o;
  o.program = program;
  o.cwd = dir.string();
  o.args = {"BENCH.DAT"};
  o.env = {{"KAVIRON_DRIVES", "C=" + dir.string()}, {"COLORTERM", "truecolor"}};

  std::vector<double> first;
  size_t firstBytes = 0;
  for (int run = 0; run < kRuns; ++run) {
    e2e::Terminal t;
    const auto start = Clock::now();
    if (!t.Start(o) || !t.WaitForText(ready, 30000)) return Fail("no map", t);
    t.Settle(kQuietMs);
    first.push_back(Ms(t.LastOutputTime() - start));
    if (run == 0) firstBytes = t.BytesReceived();
    t.Signal(SIGTERM);
    t.WaitExit();
  }

  e2e::Terminal t;
  if (!t.Start(o) || !t.WaitForText(ready, 30000)) return Fail("no map", t);
  t.Settle(kQuietMs);
  const e2e::Terminal::IdleMeasure idle = t.MeasureIdle(3000);
  std::printf("kvmap, objects %s (pseudo-terminal 80x25, 24-bit colour, %d lines, %d objects, "
              "medians of %d)\n",
              spread, size.lines, size.objects, kRuns);
  std::printf("%-36s %7.2f ms %7zu bytes\n", "first settled frame", Median(first), firstBytes);
  std::printf("%-36s %7.3f %% CPU, %.1f wake-ups/s, %zu bytes\n", "idle, 3 s", idle.cpuPercent,
              idle.wakeupsPerSecond, idle.bytes);
  // The file watched: a VOR appended as the shell writes it, to the frame showing it
  // settled; then the file as it was.
  std::vector<double> follow;
  const std::string original = [&] {
    std::ifstream in(dir / "BENCH.DAT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    {
      std::ofstream append(dir / "BENCH.DAT", std::ios::binary | std::ios::app);
      append << Padded("north, 17300") << Padded("east, 16600") << Padded("vor");
    }
    if (!t.WaitForText(more, 5000)) return Fail("the change not drawn", t);
    t.Settle(kQuietMs);
    follow.push_back(Ms(t.LastOutputTime() - start));
    std::ofstream(dir / "BENCH.DAT", std::ios::binary) << original;
    if (!t.WaitForText(ready, 5000)) return Fail("the file put back not drawn", t);
    t.Settle(kQuietMs);
  }
  std::printf("%-36s %7.2f ms\n", "a VOR appended, to its frame", Median(follow));
  const Step steps[] = {
      {"pan right", std::string(kRight), std::string(kLeft)},
      {"pan down", std::string(kDown), std::string(kUp)},
      {"zoom in (+)", "+", "-"},
      {"zoom out (-)", "-", "+"},
      {"wheel notch in", Wheel(true), Wheel(false)},
      {"Tab", std::string(kTab), std::string(kShiftTab)},
  };
  for (const Step& s : steps) {
    size_t bytes = 0;
    const double ms = bench::StepMedian(t, s.keys, s.back, kRuns, kQuietMs, bytes);
    std::printf("%-36s %7.2f ms %7zu bytes\n", s.name, ms, bytes);
  }
  std::printf("%-36s %7.2f MiB\n", "peak resident memory", t.MemoryKb("VmHWM") / 1024.0);
  t.Signal(SIGTERM);
  t.WaitExit();

  const fs::path out = dir / "bench.svg";
  setenv("KAVIRON_DRIVES", ("C=" + dir.string()).c_str(), 1);
  const double svg = RunTime(program, dir, {"--svg", out.string(), "BENCH.DAT"});
  if (svg < 0) return false;
  std::printf("%-36s %7.2f ms %7ju bytes written\n", "kvmap --svg, start to end", svg,
              static_cast<uintmax_t>(fs::file_size(out)));
  const fs::path geojson = dir / "bench.geojson";
  const double json = RunTime(program, dir, {"--geojson", geojson.string(), "BENCH.DAT"});
  if (json < 0) return false;
  std::printf("%-36s %7.2f ms %7ju bytes written\n", "kvmap --geojson, start to end", json,
              static_cast<uintmax_t>(fs::file_size(geojson)));
  return true;
}

// kvmap on files that once took hundreds of megabytes: on the terminal (until the
// map and its problems show) and with --list.
bool BenchHostile(const std::string& program, const fs::path& dir) {
  struct Hostile {
    const char* name;
    const char* ready;  // what the terminal shows once the file is read
    const char* about;
  } files[] = {{"NOPOS.DAT", "and 3999990 more", "20 MB of vor lines without a position"},
               {"HEADING.DAT", "100000 objects",
                "a 1000-character heading taken by 100,000 objects"}};
  {
    std::ofstream out(dir / files[0].name, std::ios::binary);
    for (int i = 0; i < 4000000; ++i) out << "vor\r\n";
    std::ofstream heading(dir / files[1].name, std::ios::binary);
    heading << "heading, " << std::string(1000, '7') << "\r\nnorth, 17300\r\neast, 16600\r\n";
    for (int i = 0; i < 100000; ++i) heading << "vor\r\n";
    if (!out || !heading) return false;
  }
  std::printf("kvmap, hostile files: peak resident memory (target under 16 MiB each)\n");
  e2e::Options o;
  o.program = program;
  o.cwd = dir.string();
  o.env = {{"KAVIRON_DRIVES", "C=" + dir.string()}, {"COLORTERM", "truecolor"}};
  for (const Hostile& h : files) {
    o.args = {h.name};
    e2e::Terminal t;
    if (!t.Start(o) || !t.WaitForText(h.ready, 60000)) return Fail("no map", t);
    t.Settle(kQuietMs);
    const double terminal = t.MemoryKb("VmHWM") / 1024.0;
    t.Signal(SIGTERM);
    t.WaitExit();
    const double list = bench::RunToEnd(program, dir, {"--list", h.name}).peakMiB;
    std::printf("%-52s terminal %6.2f MiB, --list %6.2f MiB\n", h.about, terminal, list);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : e2e::Bin("kvmap");
  const std::string made = e2e::MakeTempDir("kaviron-kvmap-bench");
  if (made.empty()) return 1;
  const fs::path dir = made;
  bool ok = true;
  std::printf("pseudo-terminal floor (termdemo: one frame of the host layer)  %.2f ms\n\n", bench::FloorMs(kRuns, kQuietMs));
  struct Spread {
    bool even;
    Size size;
    const char* name;
  } const spreads[] = {{false, kUsual, "around ten airfields"},
                       {true, kUsual, "evenly over the area"},
                       {false, kLarge, "around ten airfields, 100,000 of them"}};
  for (const Spread& spread : spreads) {
    const bool even = spread.even;
    if (!MakeSource(dir / "BENCH.DAT", even, spread.size)) {
      std::fprintf(stderr, "cannot write the source file in %s\n", dir.c_str());
      ok = false;
      break;
    }
    ok = ok && Bench(program, dir, spread.name, spread.size);
    std::printf("\n");
  }
  ok = ok && BenchHostile(program, dir);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
