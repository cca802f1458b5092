// Benchmark of kvmap's geography on the demo's Meigs Field source (Chicago's
// lakefront), with the GSHHG data installed: the first settled frame with the
// geography cached, at 80x25 and 200x60, beside the pseudo-terminal's floor at the
// same sizes; the geography's frame after a cold start (empty cache); pan and zoom
// with the geography; idling; peak memory; kvmap --svg with the geography, cold
// and cached. Medians of nine runs; the floor and the first frames taken in turn.
//   kvmap_geo_bench [path to kvmap]   (default: $KAVIRON_BIN/kvmap)
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/spawn_host.h"
#include "bench_support.h"
#include "tests/e2e/harness.h"
#include "tests/support/documents.h"

namespace fs = std::filesystem;

namespace {

using namespace e2e::keys;
using bench::Clock;
constexpr int kRuns = 9;
constexpr int kQuietMs = 50;
constexpr char kData[] = "/usr/share/gmt-gshhg";
// The status box's edge once the geography is drawn.
constexpr char kShown[] = "(Wessel & Smith)";

using bench::Median;
using bench::Ms;

e2e::Options MapOptions(const std::string& program, const fs::path& dir, int rows, int cols) {
  e2e::Options o;
  o.program = program;
  o.cwd = dir.string();
  o.args = {"MEIGSFLD.DAT"};
  o.rows = rows;
  o.cols = cols;
  o.env = {{"KAVIRON_DRIVES", "C=" + dir.string()}, {"COLORTERM", "truecolor"},
           {"KAVIRON_GEOGRAPHY", kData}, {"XDG_CACHE_HOME", (dir / "cache").string()}};
  return o;
}

// One run from the start to the frame with the geography settled (negative when it
// did not come); cold: the cache emptied first. bytes: what the terminal received.
double GeographyFrame(const e2e::Options& o, const fs::path& dir, bool cold, size_t& bytes,
                      const char* shown = kShown) {
  if (cold) fs::remove_all(dir / "cache");
  e2e::Terminal t;
  const auto start = Clock::now();
  if (!t.Start(o) || !t.WaitForText(shown, 10000)) {
    std::fprintf(stderr, "no geography:\n%s\n", t.ScreenText().c_str());
    return -1;
  }
  t.Settle(kQuietMs);
  const double ms = Ms(t.LastOutputTime() - start);
  bytes = t.BytesReceived();
  t.Signal(SIGTERM);
  t.WaitExit();
  return ms;
}

double SvgTime(const std::string& program, const fs::path& dir, bool cold) {
  setenv("KAVIRON_DRIVES", ("C=" + dir.string()).c_str(), 1);
  setenv("KAVIRON_GEOGRAPHY", kData, 1);
  setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    if (cold) fs::remove_all(dir / "cache");
    const auto start = Clock::now();
    const platform::SpawnResult r = platform::HostRun(
        {.program = program, .argv = {"kvmap", "--svg", (dir / "m.svg").string(), "MEIGSFLD.DAT"},
         .cwd = dir.string()});
    times.push_back(Ms(Clock::now() - start));
    if (r.error != 0 || r.exitCode != 0) return -1;
  }
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : e2e::Bin("kvmap");
  if (!fs::exists(fs::path(kData) / "binned_GSHHS_i.nc")) {
    std::fprintf(stderr, "kvmap_geo_bench: the GSHHG data is needed (apt-get install gmt-gshhg-low)\n");
    return 1;
  }
  const std::string made = e2e::MakeTempDir("kaviron-kvmap-geo-bench");
  if (made.empty()) return 1;
  const fs::path dir = made;
  fs::copy_file(fs::path(test_support::SourceDir()) / "standins" / "demo" / "MEIGSFLD.DAT", dir / "MEIGSFLD.DAT");
  bool ok = true;
  std::printf("kvmap with the geography, Meigs Field (data: %s%s%s), medians of %d\n", kData,
              fs::exists(fs::path(kData) / "binned_GSHHS_h.nc") ? ", high" : "",
              fs::exists(fs::path(kData) / "binned_GSHHS_f.nc") ? ", full" : "", kRuns);
  for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{60, 200}}) {
    const e2e::Options o = MapOptions(program, dir, rows, cols);
    e2e::Options plain = o;
    plain.env[2].second = "off";
    // Run after run of each, so that the floor and the map see the same load.
    std::vector<double> floors, colds, cacheds, withouts;
    size_t cachedBytes = 0, withoutBytes = 0, coldBytes = 0;
    for (int run = 0; run < kRuns; ++run) {
      floors.push_back(bench::FloorMs(1, kQuietMs, rows, cols));
      colds.push_back(GeographyFrame(o, dir, true, coldBytes));
      cacheds.push_back(GeographyFrame(o, dir, false, cachedBytes));
      withouts.push_back(GeographyFrame(plain, dir, false, withoutBytes, "Geography off"));
    }
    for (const auto* v : {&floors, &colds, &cacheds, &withouts})
      ok = ok && *std::min_element(v->begin(), v->end()) >= 0;
    const double floor = Median(floors), cold = Median(colds), cached = Median(cacheds),
                 without = Median(withouts);
    std::printf("%dx%d: floor %.2f ms; first frame without the geography %.2f ms (%+.2f ms, %zu bytes), "
                "with it cached %.2f ms (%+.2f ms, %zu bytes); geography frame after a cold start %.2f ms\n",
                cols, rows, floor, without, without - floor, withoutBytes, cached, cached - floor,
                cachedBytes, cold);
  }
  // Pan and zoom with the geography (its bins in memory or the cache), idling, memory.
  {
    const e2e::Options o = MapOptions(program, dir, 25, 80);
    e2e::Terminal t;
    if (!t.Start(o) || !t.WaitForText(kShown, 10000)) return 1;
    t.Settle(kQuietMs);
    struct Step {
      const char* name;
      std::string keys, back;
    } steps[] = {{"pan right", std::string(kRight), std::string(kLeft)},
                 {"pan down", std::string(kDown), std::string(kUp)},
                 {"zoom in (+)", "+", "-"},
                 {"zoom out (-)", "-", "+"},
                 {"geography off and on (G)", "g", "g"}};
    for (const Step& s : steps) {
      size_t bytes = 0;
      const double ms = bench::StepMedian(t, s.keys, s.back, kRuns, kQuietMs, bytes);
      std::printf("%-36s %7.2f ms %7zu bytes\n", s.name, ms, bytes);
    }
    // Zoomed far in (the full resolution where installed) and out again.
    for (int k = 0; k < 5; ++k) t.MeasureStep("+", kQuietMs);
    t.Settle(500);
    for (int k = 0; k < 5; ++k) t.MeasureStep("-", kQuietMs);
    t.Pump(8000);  // the worker's last readings done (they draw nothing: the view is back)
    const e2e::Terminal::IdleMeasure idle = t.MeasureIdle(3000);
    std::printf("%-36s %7.3f %% CPU, %.1f wake-ups/s, %zu bytes\n", "idle, 3 s", idle.cpuPercent,
                idle.wakeupsPerSecond, idle.bytes);
    std::printf("%-36s %7.2f MiB\n", "peak resident memory", t.MemoryKb("VmHWM") / 1024.0);
    t.Signal(SIGTERM);
    t.WaitExit();
  }
  const double svgCold = SvgTime(program, dir, true), svgCached = SvgTime(program, dir, false);
  ok = ok && svgCold >= 0 && svgCached >= 0;
  std::printf("%-36s %7.2f ms cold, %.2f ms cached\n", "kvmap --svg with the geography", svgCold,
              svgCached);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
