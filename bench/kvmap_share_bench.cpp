// Benchmark of the maps kvmap writes to share: --geojson, --kml and --html of the
// demo's Meigs Field source and of a source of 100,000 objects around ten
// airfields (made here and removed afterwards), start to end (medians of five
// runs), with each run's peak resident memory; and the pseudo-terminal-free floor
// of the same runs: kvmap --list of the same file, which reads it and prints a
// line per object.
//   kvmap_share_bench [path to kvmap]   (default: $KAVIRON_BIN/kvmap)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "tests/e2e/harness.h"
#include "tests/support/documents.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 5;

using bench::Clock;
using Measure = bench::RunMeasure;

// The median time and the largest peak of kRuns runs.
Measure Runs(const std::string& program, const fs::path& dir, const std::vector<std::string>& args) {
  std::vector<double> times;
  Measure worst;
  for (int run = 0; run < kRuns; ++run) {
    const Measure m = bench::RunToEnd(program, dir, args);
    if (m.ms < 0) return m;
    times.push_back(m.ms);
    worst.peakMiB = std::max(worst.peakMiB, m.peakMiB);
  }
  worst.ms = bench::Median(times);
  return worst;
}

// 100,000 objects around ten airfields, as the terminal bench places them: mostly
// library sceneries and macros, some radio aids with ranges, runways and messages.
bool MakeLarge(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << "~ TITLE       - BENCH FIELD\r\n~ NORTH       - 17300\r\n~ EAST        - 16600\r\n";
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
  };
  int fieldNorth[10], fieldEast[10];
  for (int f = 0; f < 10; ++f) fieldNorth[f] = 16900 + next(800), fieldEast[f] = 16200 + next(800);
  for (int i = 0; i < 100000; ++i) {
    const int f = i % 10, k = i % 100;
    out << "north, " << fieldNorth[f] - 20 + next(40) << "\r\neast, " << fieldEast[f] - 20 + next(40) << "\r\n";
    if (k < 60) out << "heading, " << 1 + next(360) << "\r\nlibrary, HANGAR.SC0\r\n";
    else if (k < 85) out << "macro, BEACON.MAC\r\n";
    else if (k < 91) out << "freq, 113.7\r\nvor\r\n";
    else if (k < 96) out << "freq, 350\r\nndb\r\n";
    else if (k < 98) out << "freq, 122.8\r\nunits, NM\r\nrange, 5\r\nmsg1, \"TRAFFIC\"\r\ncom,\r\n";
    else out << "freq, 118.5\r\nid, \"KILO\"\r\nrwyne, 9\r\nrwyse, 27\r\nunits, NM\r\nrange, 10\r\n"
                "msg1, \"INFORMATION KILO\"\r\natis,\r\n";
  }
  return static_cast<bool>(out);
}

bool Bench(const std::string& program, const fs::path& dir, const char* file, const char* about) {
  std::printf("kvmap, the maps to share: %s (medians of %d runs, start to end; the largest peak)\n", about,
              kRuns);
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* out;
  } rows[] = {{"--list (reads the file: the floor)", {"--list", file}, ""},
              {"--geojson", {"--geojson", "bench.geojson", file}, "bench.geojson"},
              {"--kml", {"--kml", "bench.kml", file}, "bench.kml"},
              {"--html", {"--html", "bench.html", file}, "bench.html"}};
  for (const Row& r : rows) {
    const Measure m = Runs(program, dir, r.args);
    if (m.ms < 0) {
      std::fprintf(stderr, "kvmap %s failed\n", r.name);
      return false;
    }
    std::printf("%-36s %8.2f ms %7.2f MiB", r.name, m.ms, m.peakMiB);
    if (*r.out) std::printf(" %10ju bytes written", static_cast<uintmax_t>(fs::file_size(dir / r.out)));
    std::printf("\n");
  }
  std::printf("\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : e2e::Bin("kvmap");
  const std::string made = e2e::MakeTempDir("kaviron-share-bench");
  if (made.empty()) return 1;
  const fs::path dir = made;
  bool ok = true;
  std::error_code error;
  fs::copy_file(fs::path(test_support::SourceDir()) / "standins" / "demo" / "MEIGSFLD.DAT", dir / "MEIGSFLD.DAT",
                error);
  if (error) {
    std::fprintf(stderr, "cannot copy the demo's MEIGSFLD.DAT: %s\n", error.message().c_str());
    ok = false;
  }
  ok = ok && Bench(program, dir, "MEIGSFLD.DAT", "the demo's Meigs Field (7 objects; target under 300 ms)");
  if (ok && !MakeLarge(dir / "LARGE.DAT")) {
    std::fprintf(stderr, "cannot write the source file in %s\n", dir.c_str());
    ok = false;
  }
  ok = ok && Bench(program, dir, "LARGE.DAT",
                   "100,000 objects around ten airfields (target under 2 s, under 32 MiB)");
  fs::remove_all(dir, error);
  return ok ? 0 : 1;
}
