// The centre of a scenery file, and its conversion to latitude and longitude.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "scenery/commandfiles.h"
#include "toolkit/dosfiles.h"
#include "toolkit/input.h"

namespace scenery {

using namespace toolkit;

namespace {

constexpr uint32_t kBias = 1u << 30;

// The 32-bit little-endian integer at byte position (1-based); false on a short read.
bool ReadLong(int handle, int32_t position, uint32_t& value) {
  SetFilePosition(handle, position);
  std::string bytes(4, '\0');
  int count = 0;
  if (ReadBytes(handle, bytes, count) != 0 || count != 4) return false;
  value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
  return true;
}

struct Projection {
  double phi0, lambda0, sn, n0, se, e0;
};

constexpr Projection kWest{37.829, 88.831, 24621.28, 47146.807, 24633.831, 16247.007};
constexpr Projection kEast{7.78, 132.209, 21829.18, 167657.28, 25605.84, 71935.95};

}  // namespace

void ReadSceneryCentre(const std::string& fileName, std::string& north, std::string& east) {
  int handle = 0;
  if (OpenFile(fileName, 0, 0, handle) != 0) return;
  uint32_t e = 0, n = 0;
  // A file too short for the centre reads like one that cannot be opened.
  if (ReadLong(handle, 27, e) && ReadLong(handle, 31, n)) {
    e = e - 32000u;
    e = e + kBias;
    ShiftLongRight(e, 16);
    n = n + kBias;
    ShiftLongRight(n, 16);
    east = std::to_string(e);
    north = std::to_string(n);
  }
  CloseFile(handle);
}

void CentreToLatLong(float north, float east, float& latitude, float& longitude) {
  const Projection& p = east > 60000 ? kEast : kWest;
  const float pi = static_cast<float>(4 * std::atan(1.0));
  const double toRad = pi / 180.0;
  const double x = (north - p.n0) / p.sn;
  const double y = (east - p.e0) / p.se;
  const float rho = static_cast<float>(std::sqrt(x * x + y * y));
  const float theta = static_cast<float>(std::atan(-y / x) / toRad);
  const double sinPhi0 = std::sin(p.phi0 * toRad);
  longitude = static_cast<float>(-theta / sinPhi0 + p.lambda0);
  const float t = static_cast<float>(std::pow(rho * std::tan(p.phi0 * toRad), 1 / sinPhi0));
  const float u = static_cast<float>(std::atan(std::tan((45 - p.phi0 / 2) * toRad) * t) / toRad);
  latitude = (45 - u) * 2;
}

std::string FormatDegMin(float value) {
  const float d = std::floor(value);
  const float m = std::floor((value - d) * 60.0f);
  return std::to_string(static_cast<long>(d)) + ":" + std::to_string(static_cast<long>(m));
}

float DecimalValue(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      i = j;
    }
  }
  std::string number = text.substr(start, i - start);
  for (char& c : number) if (c == 'D' || c == 'd') c = 'e';
  const double v = std::strtod(number.c_str(), nullptr);
  // A number beyond single precision is as unreadable as no number.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return 0.0f;
  return static_cast<float>(v);
}

}  // namespace scenery
