// Writes a synthetic scenery file (and optionally its .DY1 companion) on the host:
//   mkscenery [--title T] [--north N] [--east E] [--size BYTES] [--dy1 BYTES] FILE
// --north / --east are the centre in simulator units (0-65535) as the shell shows it.
//   mkscenery --demo DIR
// writes the demo's five sceneries into DIR, keeping any that are there already.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "standins/scenery_image.h"

namespace {

// The demo's sceneries (the demo workspace and the end-to-end tests use them).
struct DemoScenery {
  const char* name;
  const char* title;
  uint16_t north, east;
  long size, dynamicSize;  // dynamicSize < 0: no .DY1
};
constexpr DemoScenery kDemoSceneries[] = {
    {"CHICAGO", "CHICAGO O'HARE AREA", 17225, 16545, 48000, 12000},
    {"MEIGSFLD", "MEIGS FIELD", 17175, 16639, 21000, -1},
    {"NEWYORK", "NEW YORK - LA GUARDIA", 17097, 21103, 36500, -1},
    {"LAKESHOR", "LAKE - SHORE", 17300, 16600, 9000, -1},
    // East of 60000: the second projection.
    {"HONOLULU", "HONOLULU INTERNATIONAL", 13370, 60937, 27000, -1}};

int Usage() {
  std::cerr << "usage: mkscenery [--title T] [--north N] [--east E] [--size BYTES] "
               "[--dy1 BYTES] FILE\n       mkscenery --demo DIR\n";
  return 2;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool Number(const char* text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value >= low && value <= high;
}

// The scenery file and, when dy1 >= 0, its companion of that size.
int WriteScenery(const std::string& file, const standins::SceneryImage& image, long dy1) {
  if (!WriteFile(file, standins::SceneryBytes(image))) {
    std::cerr << "mkscenery: cannot write " << file << "\n";
    return 1;
  }
  if (dy1 >= 0) {
    std::string companion = file;
    size_t dot = companion.find_last_of('.');
    size_t slash = companion.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
      companion.erase(dot);
    bool upper = file.size() >= 4 && file.compare(file.size() - 4, 4, ".SC1") == 0;
    companion += upper ? ".DY1" : ".dy1";
    std::string bytes(static_cast<size_t>(dy1), '\0');
    for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>((k * 13 + 5) & 0xFF);
    if (!WriteFile(companion, bytes)) {
      std::cerr << "mkscenery: cannot write " << companion << "\n";
      return 1;
    }
  }
  return 0;
}

int WriteDemo(const std::string& dir) {
  for (const DemoScenery& d : kDemoSceneries) {
    const std::string file = dir + "/" + d.name + ".SC1";
    if (std::filesystem::exists(file)) continue;
    const standins::SceneryImage image{.title = d.title,
                                       .rawNorth = standins::RawNorthFor(d.north),
                                       .rawEast = standins::RawEastFor(d.east),
                                       .size = d.size};
    if (const int status = WriteScenery(file, image, d.dynamicSize); status != 0) return status;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--demo") return WriteDemo(argv[2]);
  standins::SceneryImage image;
  image.title = "SYNTHETIC SCENERY";
  long north = 16384, east = 16383, dy1 = -1;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--title" && hasValue) {
      image.title = argv[++i];
    } else if (a == "--north" && hasValue) {
      if (!Number(argv[++i], 0, 65535, north)) return Usage();
    } else if (a == "--east" && hasValue) {
      if (!Number(argv[++i], 0, 65535, east)) return Usage();
    } else if (a == "--size" && hasValue) {
      if (!Number(argv[++i], 0, 64L * 1024 * 1024, image.size)) return Usage();
    } else if (a == "--dy1" && hasValue) {
      if (!Number(argv[++i], 0, 64L * 1024 * 1024, dy1)) return Usage();
    } else if (!a.empty() && a[0] != '-' && file.empty()) {
      file = a;
    } else {
      return Usage();
    }
  }
  if (file.empty()) return Usage();
  image.rawNorth = standins::RawNorthFor(static_cast<uint16_t>(north));
  image.rawEast = standins::RawEastFor(static_cast<uint16_t>(east));
  return WriteScenery(file, image, dy1);
}
