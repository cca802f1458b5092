// The map as an SVG picture: title, markers, range rings, runway strokes, labels
// with frequencies and identifiers, the centre, a scale bar, north and a legend.
// Each object is one <g class="object" data-kind="vor"> holding one marker.
#pragma once
#include <string>

#include "kvmap/source.h"

namespace kvmap {

inline constexpr int kPictureWidth = 960;
inline constexpr int kPictureHeight = 720;

// fileName is shown under the title as given (CP437 like every text of the file).
std::string SvgPicture(const SourceMap& map, const std::string& fileName);

// CP437 text as UTF-8 with the characters XML reserves escaped.
std::string XmlText(const std::string& cp437);

}  // namespace kvmap
