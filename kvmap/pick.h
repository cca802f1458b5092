// Pick mode (F5 at the shell's North/East prompts): a crosshair on the map whose
// north and east go back to the shell as if typed.
#pragma once
#include <string>

#include "kvmap/projection.h"
#include "kvmap/source.h"

namespace kvmap {

// The north and east (simulator units) of a plane point: the shell's conversion
// run backwards from the centre (Newton's method); false when it does not settle.
bool NorthEastOf(const SourceMap& map, Point p, double& north, double& east);

// What the shell gets: "NORTH,EAST" as the lines would be typed.
std::string PickAnswer(double north, double east);

}  // namespace kvmap
