// The geography in the picture: land filled over the water of the frame, the
// coast, rivers and borders stroked, clipped to the frame by the caller's group.
#pragma once
#include <string>

#include "kvmap/geography.h"
#include "kvmap/projection.h"
#include "kvmap/source.h"

namespace kvmap {

// The SVG elements of the geography that a view of the frame (in pixels) shows;
// "" when there is none. The geography is read at once.
std::string EarthElements(Geography& geography, const SourceMap& map, const View& view,
                          const Frame& frame);

}  // namespace kvmap
