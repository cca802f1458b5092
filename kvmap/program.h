// kvmap on the terminal: the map of a source file in a frame, a status box with
// the highlighted object, a legend row; keys and the mouse pan, zoom and walk
// through the objects. The file is only read.
#pragma once
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "scenery/source/check.h"
#include "kvmap/geodraw.h"
#include "kvmap/geography.h"
#include "kvmap/layout.h"
#include "kvmap/projection.h"
#include "kvmap/source.h"
#include "toolkit/input.h"

namespace kvmap {

// The legend row ends with these two, each a click target, two blanks apart.
inline constexpr std::string_view kHelpLabel = "F1 Help", kQuitLabel = "Esc Quit";
inline constexpr int kLabelGap = 2;

// The screen's parts on a screen of rows x cols (rows and columns 1-based): the
// title row, the map in its frame, the status box's three rows, the legend row
// with "F1 Help  Esc Quit" at its end; a pan step is a quarter of the frame.
struct ScreenParts {
  int rows = 25, cols = 80;
  Frame map;
  int titleRow = 1, statusTop = 21, legendRow = 25;
  int helpCol = 63, quitCol = 72;
  int panCols = 19, panRows = 4;
};
constexpr ScreenParts PartsOf(int rows, int cols) {
  const Frame map{.top = 3, .left = 2, .rows = rows - 9, .cols = cols - 2};
  const int quitCol = cols - static_cast<int>(kQuitLabel.size());
  const int helpCol = quitCol - kLabelGap - static_cast<int>(kHelpLabel.size());
  return {.rows = rows, .cols = cols, .map = map, .titleRow = 1, .statusTop = rows - 4,
          .legendRow = rows, .helpCol = helpCol, .quitCol = quitCol,
          .panCols = map.cols / 4, .panRows = map.rows / 4};
}
// On the PC's 80x25 screen.
inline constexpr ScreenParts kPcParts = PartsOf(25, 80);
inline constexpr Frame kMapFrame = kPcParts.map;  // in cells
inline constexpr int kTitleRow = kPcParts.titleRow;
inline constexpr int kStatusTop = kPcParts.statusTop;
inline constexpr int kLegendRow = kPcParts.legendRow;
inline constexpr int kLegendHelpCol = kPcParts.helpCol, kLegendQuitCol = kPcParts.quitCol;
inline constexpr int kPanCols = kPcParts.panCols, kPanRows = kPcParts.panRows;
// A zoom step of + and -; a wheel key zooms by its cube root (three keys a notch).
inline constexpr double kZoomStep = 2;

struct MapState {
  std::string FileName;  // the DOS name as given
  ScreenParts Parts = kPcParts;  // of the whole terminal
  SourceMap Map;
  std::vector<Point> Points;  // of Map.objects
  View MapView;
  Layout MapLayout;
  int Highlighted = -1;  // index into Map.objects, -1 for none
  // The earth under the map (none without Geo); G turns it off and on.
  std::unique_ptr<Geography> Geo;
  bool GeoOn = true;
  GeoLayout GeoCells;
  int MouseButtons = 0;  // of the mouse driver, 0 without a mouse
  bool Quit = false;
  // Pick mode: a crosshair whose north and east Enter writes to the descriptor.
  bool Picking = false;
  int PickDescriptor = -1;
  // The scenery's centre (north, east) the shell gave for a file without one.
  std::optional<std::pair<double, double>> PickCentre;
  bool CrosshairMoved = false;  // Enter on the untouched crosshair gives the centre's own values
  // What --check finds in the file, shown in the status box.
  std::vector<scenery::Finding> Findings;
  // What the file gave trouble with, in a box over the map until the first key or
  // click, which then acts as well.
  std::vector<std::string> Notes;
  Point Crosshair;
  bool Picked = false;  // Enter took it
};

// The screen's parts for the screen's size now (kvmap uses the whole terminal),
// the view kept about its middle and scale; the mouse may go anywhere on it.
void TakeScreenSize(MapState& s);

// The whole program on the terminal. Returns the exit status: 0, or 1 when the
// file cannot be read.
int RunKvmap(MapState& s, const std::string& dosName);

// Reads the file; false (and a message box) when it cannot be read.
bool LoadMap(MapState& s, const std::string& dosName);
// Draws the whole screen with the map as laid out (every change of the map, its
// view or the screen's size lays it out again).
void DrawScreen(const MapState& s);
// The boxes that wait for a key (or a click): a message, the help.
void ShowMessageBox(const std::vector<std::string>& lines, int mouse);
// The keys, and the lines skipped as not known here.
void ShowHelp(const MapState& s);

// Reads the file again after a change, keeping the view and the highlighted object
// where it still is (the same kind on the same line, else at the same place).
void ReloadMap(MapState& s);
// Waits for a key or a press; a change of the file meanwhile is read and drawn.
toolkit::InputEvent WaitMapInput(MapState& s);

// Pick mode: the crosshair to a plane point (the map panned to show it), and its
// north and east: an object's own under it, else the point's in whole units.
void PlaceCrosshair(MapState& s, Point p);
bool CrosshairNorthEast(const MapState& s, double& north, double& east);
// The object the crosshair is on (-1 for none).
int CrosshairObject(const MapState& s);

// The geography for the view as it is now (what is read, or nothing), laid out.
void LayOutEarth(MapState& s);
// The note on the geography for the status box.
std::string EarthNote(const MapState& s);

// One key or click; sets Quit on Esc.
void HandleInput(MapState& s, const toolkit::InputEvent& in);
void Pan(MapState& s, int cols, int rows);
// Zooms by factor (above 1 shows more) about the highlighted object when it is on
// the map, else about the frame's middle.
void Zoom(MapState& s, double factor);
void ZoomAt(MapState& s, Point anchor, double factor);
void FitAllObjects(MapState& s);
// Tab (+1) and Shift-Tab (-1): the next object on the map, cell by cell.
void StepHighlight(MapState& s, int direction);
// A click on a cell: its first object, or the next one there when one of them is
// highlighted.
void ClickCell(MapState& s, platform::ScreenCell cell);
// A left press at a cell: a drag pans the map with the pointer until the button
// is let go or a key comes; a press without a move is a click. A press beyond the
// screen does nothing.
void PressAt(MapState& s, platform::ScreenCell cell);

}  // namespace kvmap
