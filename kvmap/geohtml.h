// The geography under a web page's objects: land filled, the coast, rivers and
// borders stroked, as vector layers of the page (GeoJSON with simplestyle
// properties in the colours of the map), for the objects' extent with a margin
// around it, at the resolution a page about 1,500 pixels across resolves.
#pragma once
#include <string>
#include <vector>

#include "kvmap/geography.h"
#include "kvmap/globe.h"
#include "kvmap/html.h"

namespace kvmap {

// The layers ("Land", "Coast", "Rivers", "Borders"), those with nothing in them
// left out; none when the geography is off or not installed. The geography is
// read at once.
std::vector<VectorLayer> GeographyLayers(Geography& geography, const Bounds& extent);

}  // namespace kvmap
