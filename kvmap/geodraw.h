// The geography laid out into the cells of the map's frame for the terminal: each
// cell sampled in dots (2 across and 4 down where the screen shows Unicode, for
// braille characters; 1 across and 2 down otherwise, for CP437 half blocks),
// which of them lie on land, and which the coast, rivers and borders pass.
#pragma once
#include <cstdint>
#include <vector>

#include "kvmap/geography.h"
#include "kvmap/projection.h"
#include "kvmap/source.h"
#include "platform/palette.h"

namespace kvmap {

struct GeoCell {
  // A bit for each dot (braille order: dots 1-8; half blocks: top 1, bottom 2).
  uint8_t land = 0, shore = 0, river = 0, border = 0;
};

struct GeoLayout {
  bool shown = false;
  bool unicode = false;
  std::vector<GeoCell> cells;  // frame.rows x frame.cols, row after row
  // The cell's colour behind anything drawn on it: land or water, as most of it is.
  platform::Colour Background(int index) const;
};

// Dots across and down a cell.
int DotsAcross(bool unicode);
int DotsDown(bool unicode);

// The latitude and longitude box a view of the frame shows, a cell to spare.
LatLonBox BoxOf(const SourceMap& map, const View& view, const Frame& frame);
// The width of a dot of the view in km: what the coast drawn should resolve.
double KmPerDot(const View& view, bool unicode);

GeoLayout LayOutGeography(const GeoSet& set, const SourceMap& map, const View& view,
                          const Frame& frame, bool unicode);

// How a cell without a marker shows its geography: a character (a CP437 byte, or
// a wide one: braille) in a colour on a colour.
struct GeoLook {
  uint8_t ch = ' ';
  char16_t wide = 0;
  platform::Colour fg = platform::kBlack, bg = platform::kBlack;
};
GeoLook LookOf(const GeoLayout& layout, int index);

// Where a plane point of the map lies in a bin's own units' frame: the plane
// point of a bin point (longitudes taken the way round nearest the centre).
Point PlaneOf(const SourceMap& map, const GeoBin& bin, BinPoint p);

}  // namespace kvmap
