// The map as an SVG picture to post: the whole title, markers that never hide one
// another (objects at one place fan out with a leader to it), range rings, runway
// strokes, labels with frequencies and identifiers where they are free, the
// centre, latitude and longitude ticks on the frame, a scale bar, north, a legend
// and a footer with the source file and the date. Each object drawn is one
// <g class="object" data-kind="vor"> holding one marker.
#pragma once
#include <string>
#include <string_view>

#include "kvmap/geography.h"
#include "kvmap/placement.h"
#include "kvmap/projection.h"
#include "kvmap/source.h"

namespace kvmap {

inline constexpr int kPictureWidth = 960;
inline constexpr int kPictureHeight = 720;

// What the picture shows: every object with its range (the default), or the
// square of radiusNm about a chosen point of the plane.
struct PictureExtent {
  bool chosen = false;
  Point middle;
  double radiusNm = 1;
};

// Where the picture puts the map and its objects: the view of the map's frame,
// each object's true spot in pixels, and the markers and labels placed.
struct PictureLayout {
  View view;
  std::vector<Point> at;
  Placement placement;  // markers in file order
};
PictureLayout LayOutPicture(const SourceMap& map, const PictureExtent& extent = {});

// fileName is shown in the footer as given (CP437 like every text of the file),
// with today's date.
// geography: the earth under the map (read at once), or nullptr for none.
std::string SvgPicture(const SourceMap& map, const std::string& fileName,
                       const PictureExtent& extent = {}, Geography* geography = nullptr);

// CP437 text for XML in ASCII: the characters XML reserves escaped, the others
// beyond ASCII as character references.
std::string XmlText(std::string_view cp437);

}  // namespace kvmap
