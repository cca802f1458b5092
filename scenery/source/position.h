// Positions of a source file: the simulator's north/east units to latitude and
// longitude, and the decimal reading of the numbers written in the file. Shared
// by the shell (the centre in a new source file's header) and kvmap.
#pragma once
#include <string>

namespace scenery {

// Inverse Lambert conformal conic projection; degrees, west longitudes positive.
void CentreToLatLong(float north, float east, float& latitude, float& longitude);
// Whole degrees and whole minutes, rounded down: 41.9 gives "41:54".
std::string FormatDegMin(float value);
// Text to number as a decimal reader does: the leading number, 0 when there is none.
float DecimalValue(const std::string& text);

}  // namespace scenery
