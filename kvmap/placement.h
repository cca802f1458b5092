// Where the picture draws each marker and label so that nothing hides anything:
// a marker sits on its object's place when that is free, else fans out to the
// nearest free spot around it (the picture draws a thin leader back to the true
// place); a label goes beside its marker where it meets no marker, no other label
// and no runway stroke, or is left out. Objects with no free spot within reach
// are not drawn and counted.
#pragma once
#include <vector>

#include "kvmap/source.h"

namespace kvmap {

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Meets(const Box& b) const {
    return left < b.right && b.left < right && top < b.bottom && b.top < bottom;
  }
};

inline constexpr double kMarkerHalf = 6;     // a marker's half size, pixels
inline constexpr double kMarkerGap = 2;      // kept free around a marker
inline constexpr double kRunwayHalf = 16;    // a runway stroke each way from its marker
inline constexpr double kFanStep = 17;       // between the rings a marker fans out on
inline constexpr double kFanReach = 150;     // the farthest a marker moves
// Where markers gather into clusters: the farthest a marker moves (its leader's
// longest: three fan steps, 51 pixels), and the squares whose crowded objects
// gather into one cluster.
inline constexpr double kLeaderMost = 3 * kFanStep;
inline constexpr double kClusterSquare = 24;
inline constexpr double kClusterHalf = 10;  // a cluster marker's radius
inline constexpr double kCharWidth = 7.5;    // of the picture's 12-pixel monospace font
inline constexpr double kLabelAscent = 10, kLabelDescent = 3;

// What to place: each object's true spot in pixels (inside or outside the frame),
// its label text's length (0: none) and its runways' directions in degrees.
struct PlaceRequest {
  double x = 0, y = 0;
  size_t labelLength = 0;
  std::vector<double> runways;
};

struct Placed {
  int object = -1;
  double x = 0, y = 0;  // the marker's middle
  bool moved = false;   // away from its true spot
  bool labelled = false;
  Box label;            // where the label's text lies
  bool labelLeft = false;  // the text ends at the box's right (anchored at its end)
};

// Objects whose markers would overlap at the picture's scale, drawn as one marker
// with their count.
struct Cluster {
  double x = 0, y = 0;       // the marker's middle: the mean of its objects' places
  std::vector<int> objects;  // in the order they were placed
};

struct Placement {
  std::vector<Placed> markers;  // in the order they were placed
  std::vector<Cluster> clusters;
  std::vector<Box> strokes;     // boxes along the runway strokes drawn
  int crowded = 0;              // objects in the frame with no free spot within reach (not gathering)
  Box MarkerBox(const Placed& p) const;
};

// The order: ATIS, VOR, NDB, COM, then macros and libraries (the radio aids keep
// their places first), each in file order. Objects whose true spot lies outside
// the frame are not placed.
// gather: a marker moves at most kLeaderMost, and the objects that find no free
// spot within it gather by kClusterSquare into clusters; else markers fan out to
// kFanReach and the rest are counted as crowded.
Placement PlaceObjects(const SourceMap& map, const std::vector<PlaceRequest>& requests,
                       const Box& frame, bool gather = false);

}  // namespace kvmap
