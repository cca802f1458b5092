// Colours: the chart of the fifteen scenery colours and the three picks (day, dusk,
// night) made on it with the keys or the mouse. The operations are SetColours,
// ProColorSelect and ProColorCurrent in scenery/operations.h.
#pragma once
#include <array>


namespace scenery {

struct ColourName {
  const char* text;  // as the chart shows it
  int fg, bg;        // the colours it is shown in
};

// Scenery colours 0-14.
extern const std::array<ColourName, 15> ColourNames;

// The chart and three passes, each picking one colour: Enter on the highlighted
// entry (arrows, Left and Right between the columns, the entry's number typed) or
// a left click on an entry. Each pass starts on the colour it held. Esc or the
// right button: false, and the passes not done keep their values.
bool PickColours(int& day, int& dusk, int& night);

}  // namespace scenery
