/*
 * Turns the simulator's north/east units into latitude and longitude by an inverse conic
 * projection, using one of two parameter sets chosen by the east value. It also writes a value as
 * whole degrees and minutes, and reads the leading decimal number of a text. The three functions
 * share no state and may be called in any order.
 */
#include "scenery/source/position.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace scenery {

namespace {

struct Projection {
  double phi0, lambda0, sn, n0, se, e0;
};

constexpr Projection kWest{37.829, 88.831, 24621.28, 47146.807, 24633.831, 16247.007};
constexpr Projection kEast{7.78, 132.209, 21829.18, 167657.28, 25605.84, 71935.95};

}  // namespace

void CentreToLatLong(float north, float east, float& latitude, float& longitude) {
  // An east value above 60000 takes the second parameter set; 60000 itself and anything below take
  // the first.
  const Projection& p = east > 60000 ? kEast : kWest;
  const float pi = static_cast<float>(4 * std::atan(1.0));
  const double toRad = pi / 180.0;
  // x and y are the offsets from the projection origin in scaled units, and rho and theta are
  // their polar radius and angle, with theta in degrees. At the point the test builds (north = n0
  // - sn / tan(phi0), east = e0), y is 0, so theta is 0 and longitude is lambda0. There rho *
  // tan(phi0) is 1, so t is 1, u is 45 - phi0 / 2, and latitude comes back as phi0.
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
  // floor rounds toward minus infinity, so -5.5 gives degrees -6 and minutes floor(0.5 * 60) = 30,
  // that is "-6:30".
  const float d = std::floor(value);
  const float m = std::floor((value - d) * 60.0f);
  return std::to_string(static_cast<long>(d)) + ":" + std::to_string(static_cast<long>(m));
}

float DecimalValue(const std::string& text) {
  // Leading blanks and tabs are skipped; start then marks where the text handed to strtod begins,
  // sign included.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // At least one digit, before or after the point, is needed: "", "abc" and "." all read as 0.
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
  }
  if (!digits) return 0;
  // An exponent letter, D as well as E, counts only when digits follow its optional sign. So "7e"
  // reads as 7, and the scan stops before the letter.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      i = j;
    }
  }
  std::string number = text.substr(start, i - start);
  // D becomes e because strtod reads only E exponents: "-4D40" becomes "-4e40", which is then
  // beyond single precision and gives 0.
  for (char& c : number) if (c == 'D' || c == 'd') c = 'e';
  const double v = std::strtod(number.c_str(), nullptr);
  // A number beyond single precision is as unreadable as no number.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return 0.0f;
  return static_cast<float>(v);
}

}  // namespace scenery
