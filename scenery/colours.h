// Colours: the chart of the fifteen scenery colours and the three picks (day, dusk,
// night) made on it with the mouse. The operations are SetColours, ProColorSelect
// and ProColorCurrent in scenery/operations.h.
#pragma once
#include <array>


namespace scenery {

struct ColourName {
  const char* text;  // as the chart shows it
  int fg, bg;        // the colours it is shown in
};

// Scenery colours 0-14.
extern const std::array<ColourName, 15> ColourNames;

// The chart and three passes, each picking one colour with a left click. Without a
// mouse: the error beep, nothing changes. Esc or the right button: false; any other
// key ends the picking and keeps the values of the passes not done.
bool PickColours(int& day, int& dusk, int& night);

}  // namespace scenery
