/*
 * Parses command values strictly as decimal numbers and tests positions, frequencies and ranges
 * against the limits declared with them. Every check goes through Number, so text that is no
 * number counts as outside its limits just as a number past an edge does. A check gives nothing
 * when the value passes and otherwise the limits as text.
 */
#include "scenery/source/limits.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace scenery::limits {

namespace {

std::string_view Trim(std::string_view t) {
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  return t;
}

// Both edges are inclusive, and an absent number always fails.
bool Inside(std::optional<double> v, double low, double high) {
  return v && *v >= low && *v <= high;
}

}  // namespace

std::optional<double> Number(std::string_view text) {
  const std::string_view t = Trim(text);
  size_t i = 0;
  // Only an optional sign, digits and one point are accepted; "1e5" stops at 'e' and "0x10" at
  // 'x', so neither reaches strtod, which would take both.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
  }
  constexpr size_t kLongest = 40;
  // At least one digit is needed on either side of the point, so "." and "-" fail while ".5" and
  // "5." pass; the 40-character cap keeps the copy inside text0.
  if (!digits || i != t.size() || t.size() > kLongest) return std::nullopt;
  char text0[kLongest + 1];  // the number as C text for strtod, which reads it exactly
  t.copy(text0, t.size());
  text0[t.size()] = '\0';
  const double v = std::strtod(text0, nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::string> CheckNorth(std::string_view north) {
  if (Inside(Number(north), kUnitsMin, kUnitsMax)) return std::nullopt;
  return "North 0-65535";
}

std::optional<std::string> CheckEast(std::string_view east, std::string_view north) {
  const std::optional<double> e = Number(east);
  // Tested before the projection rule, so *e below is known to hold a value.
  if (!Inside(e, kUnitsMin, kUnitsMax)) return "East 0-65535";
  const std::optional<double> n = Number(north);
  // An empty or unreadable north skips the fold test; north 99999999 with east 16600 fails here,
  // since 99999999 is over 47146 and 16600 is not over 60000.
  if (n && *n > kWestNorthLimit && *e <= kWestEastLimit)
    return "North over 47146 needs east 60001-65535";
  return std::nullopt;
}

std::optional<std::string> CheckFrequency(std::string_view frequency, const Band& band,
                                          std::string_view kind) {
  if (Inside(Number(frequency), band.low, band.high)) return std::nullopt;
  // Example: "137" for an ATIS gives "ATIS 118.00-136.975 MHz".
  return std::string(kind) + " " + std::string(band.text);
}

std::optional<std::string> CheckRange(std::string_view range) {
  const std::optional<double> r = Number(range);
  // No upper limit, and 0 itself fails, as does "0.0".
  if (r && *r > 0) return std::nullopt;
  return "Range above 0";
}

}  // namespace scenery::limits
