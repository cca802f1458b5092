#include "kvmap/program.h"

#include <algorithm>
#include <cmath>

#include "kvmap/report.h"
#include "scenery/source/position.h"
#include "platform/clock.h"
#include "kvmap/pick.h"
#include "platform/answer.h"
#include "platform/dosfs.h"
#include "platform/events.h"
#include "platform/file_watch.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "toolkit/probes.h"
#include "toolkit/screen.h"

namespace kvmap {

using namespace toolkit;
using namespace platform::keys;

namespace {

// At most this many problems in the box shown when the map opens.
constexpr size_t kProblemLines = 12;
// A paste, which the map does not take.
constexpr int kRefusedHz = 896;
constexpr double kRefusedTicks = 1;

bool OnMap(const MapState& s, int object) {
  return object >= 0 && s.MapLayout.cellOf[object] >= 0;
}

// The one place the map is laid out: after every change of the map, its view or the
// screen's size, so that an input lays it out once and drawing only reads it.
void Relayout(MapState& s) {
  s.MapLayout = LayOut(s.Map, s.Points, s.MapView, s.Parts.map);
  LayOutEarth(s);
}

void SetView(MapState& s, const View& view) {
  s.MapView = view;
  Relayout(s);
}

// The legend row's "F1 Help" and "Esc Quit".
bool ClickLegend(MapState& s, platform::ScreenCell cell) {
  const ScreenParts& p = s.Parts;
  if (cell.row != p.legendRow) return false;
  auto on = [&](int col, std::string_view label) {
    return cell.col >= col && cell.col < col + static_cast<int>(label.size());
  };
  if (on(p.helpCol, kHelpLabel)) ShowHelp(s);
  if (on(p.quitCol, kQuitLabel)) s.Quit = true;
  return true;
}

}  // namespace

void LayOutEarth(MapState& s) {
  s.GeoCells = {};
  // A map without a centre or an object is nowhere.
  if (!s.Geo || !s.GeoOn || (!s.Map.headerCentre && s.Map.objects.empty())) return;
  const bool unicode = platform::Video().unicode;
  const auto set = s.Geo->For(BoxOf(s.Map, s.MapView, s.Parts.map), KmPerDot(s.MapView, unicode));
  if (set) s.GeoCells = LayOutGeography(*set, s.Map, s.MapView, s.Parts.map, unicode);
}

std::string EarthNote(const MapState& s) {
  if (!s.Geo) return "";
  if (!s.GeoOn) return "Geography off: G shows it";
  if (!s.Map.headerCentre && s.Map.objects.empty()) return "Geography: the map is nowhere yet";
  return s.Geo->Note();
}

namespace {

// The file into map, with what --check finds in it; in pick mode a file without a
// centre takes the scenery's the shell gave.
int ReadMap(MapState& s, const std::string& dosName, SourceMap& map) {
  scenery::SourceChecker checker;
  const int error = ReadSourceFile(dosName, map, [&checker](const std::string& line) { checker.Line(line); });
  if (error != 0) return error;
  s.Findings = checker.Finish();
  if (s.Picking && !map.headerCentre && s.PickCentre) {
    map.headerCentre = true;
    map.centreNorth = s.PickCentre->first;
    map.centreEast = s.PickCentre->second;
    float latitude = 0, longitude = 0;
    scenery::CentreToLatLong(static_cast<float>(map.centreNorth), static_cast<float>(map.centreEast),
                             latitude, longitude);
    map.centreLatitude = latitude;
    map.centreLongitude = longitude;
  }
  return 0;
}

}  // namespace

bool LoadMap(MapState& s, const std::string& dosName) {
  s.FileName = dosName;
  if (const int error = ReadMap(s, dosName, s.Map); error != 0) {
    Relayout(s);
    DrawScreen(s);
    ShowMessageBox({"Cannot read " + dosName + ": " + platform::dos::ErrorText(error), "",
                    "Any key ends kvmap."},
                   s.MouseButtons);
    return false;
  }
  s.Points = PlacePoints(s.Map);
  FitAllObjects(s);
  return true;
}

void FitAllObjects(MapState& s) { SetView(s, FitAll(MapExtent(s.Map, s.Points), s.Parts.map)); }

void Pan(MapState& s, int cols, int rows) { SetView(s, Panned(s.MapView, cols, rows)); }

void ZoomAt(MapState& s, Point anchor, double factor) {
  SetView(s, Zoomed(s.MapView, anchor, factor));
}

void Zoom(MapState& s, double factor) {
  if (s.Picking) return ZoomAt(s, s.Crosshair, factor);
  ZoomAt(s, OnMap(s, s.Highlighted) ? s.Points[s.Highlighted] : s.MapView.middle, factor);
}

void PlaceCrosshair(MapState& s, Point p) {
  s.CrosshairMoved = s.CrosshairMoved || p.x != s.Crosshair.x || p.y != s.Crosshair.y;
  s.Crosshair = p;
  if (!Inside(s.Parts.map, CellOf(s.MapView, s.Parts.map, p))) {
    View moved = s.MapView;
    moved.middle = p;
    SetView(s, moved);
  }
}

int CrosshairObject(const MapState& s) {
  if (s.Highlighted < 0) return -1;
  const Point at = s.Points[s.Highlighted];
  return at.x == s.Crosshair.x && at.y == s.Crosshair.y ? s.Highlighted : -1;
}

bool CrosshairNorthEast(const MapState& s, double& north, double& east) {
  // No centre and no object: the map is nowhere, and no position is one.
  if (!s.Map.headerCentre && s.Map.objects.empty()) return false;
  if (!s.CrosshairMoved && s.Map.headerCentre && s.Crosshair.x == 0 && s.Crosshair.y == 0) {
    north = s.Map.centreNorth;
    east = s.Map.centreEast;
    return true;
  }
  if (const int o = CrosshairObject(s); o >= 0) {
    north = s.Map.objects[o].north;
    east = s.Map.objects[o].east;
    return true;
  }
  if (!NorthEastOf(s.Map, s.Crosshair, north, east)) return false;
  north = std::round(north);
  east = std::round(east);
  return true;
}

namespace {

// A click on a map cell in pick mode: the crosshair onto the object highlighted
// there, else onto the cell's middle.
void PickCell(MapState& s, platform::ScreenCell cell) {
  const std::vector<int> here = s.MapLayout.ObjectsAt(cell);
  if (std::find(here.begin(), here.end(), s.Highlighted) != here.end()) {
    PlaceCrosshair(s, s.Points[s.Highlighted]);
  } else {
    s.Highlighted = -1;
    PlaceCrosshair(s, PointAt(s.MapView, s.Parts.map, cell));
  }
}

// The keys of pick mode; false for the others (zoom, Home, F1, Esc as always).
bool PickKey(MapState& s, const InputEvent& in) {
  if (in.ch == kEnter) {
    double north = 0, east = 0;
    if (!CrosshairNorthEast(s, north, east)) return true;
    s.Picked = true;
    s.Quit = true;
    return true;
  }
  if (in.ch == kTab || (in.ch == 0 && in.scan == kScanShiftTab)) {
    StepHighlight(s, in.ch == kTab ? 1 : -1);
    if (s.Highlighted >= 0) PlaceCrosshair(s, s.Points[s.Highlighted]);
    return true;
  }
  if (in.ch != 0 || in.wheel) return false;
  int cols = 0, rows = 0;
  if (in.scan == kScanLeft) cols = -1;
  else if (in.scan == kScanRight) cols = 1;
  else if (in.scan == kScanUp) rows = -1;
  else if (in.scan == kScanDown) rows = 1;
  else return false;
  // A cell at a time from the crosshair's cell.
  const platform::ScreenCell at = CellOf(s.MapView, s.Parts.map, s.Crosshair);
  s.Highlighted = -1;
  PlaceCrosshair(s, PointAt(s.MapView, s.Parts.map, {.row = at.row + rows, .col = at.col + cols}));
  return true;
}

}  // namespace

void StepHighlight(MapState& s, int direction) {
  const std::vector<int>& order = s.MapLayout.order;
  if (order.empty()) return;
  const auto at = std::find(order.begin(), order.end(), s.Highlighted);
  const int n = static_cast<int>(order.size());
  int next = direction > 0 ? 0 : n - 1;
  if (at != order.end()) next = (static_cast<int>(at - order.begin()) + direction + n) % n;
  s.Highlighted = order[next];
}

void ClickCell(MapState& s, platform::ScreenCell cell) {
  const std::vector<int> here = s.MapLayout.ObjectsAt(cell);
  if (here.empty()) return;
  const auto at = std::find(here.begin(), here.end(), s.Highlighted);
  s.Highlighted = at == here.end() || at + 1 == here.end() ? here.front() : *(at + 1);
}

void PressAt(MapState& s, platform::ScreenCell cell) {
  // A press beyond the screen drawn lies on nothing.
  if (cell.row < 1 || cell.row > s.Parts.rows || cell.col < 1 || cell.col > s.Parts.cols)
    return;
  if (ClickLegend(s, cell)) return;
  platform::ScreenCell last = cell;
  bool dragged = false;
  for (;;) {
    int row = last.row, col = last.col, left = 0, right = 0;
    MouseWhere(row, col);
    MouseButtons(left, right);
    if (row != last.row || col != last.col) {
      // The plane point under the pointer stays under it.
      Pan(s, last.col - col, last.row - row);
      DrawScreen(s);
      last = {.row = row, .col = col};
      dragged = true;
    }
    // A key ends the drag (the loop then reads it), so a release the terminal
    // never sent cannot hold the program.
    if (left == 0 || platform::KeyWaiting()) break;
    platform::IdleWait();
  }
  if (!dragged && Inside(s.Parts.map, cell)) {
    ClickCell(s, cell);
    if (s.Picking) PickCell(s, cell);
  }
}

void ReloadMap(MapState& s) {
  SourceMap fresh;
  // A file gone for a moment (being replaced) is read again at its next change.
  if (ReadMap(s, s.FileName, fresh) != 0) return;
  // The highlighted object again: the same kind on the same line, else at the same place.
  int again = -1;
  if (s.Highlighted >= 0) {
    const MapObject was = s.Map.objects[s.Highlighted];
    for (int pass = 0; pass < 2 && again < 0; ++pass) {
      for (size_t i = 0; i < fresh.objects.size() && again < 0; ++i) {
        const MapObject& o = fresh.objects[i];
        if (o.kind == was.kind && (pass == 0 ? o.line == was.line
                                             : o.north == was.north && o.east == was.east))
          again = static_cast<int>(i);
      }
    }
  }
  s.Map = std::move(fresh);
  s.Points = PlacePoints(s.Map);
  s.Highlighted = again;
  Relayout(s);
}

void TakeScreenSize(MapState& s) {
  const platform::VideoMemory& v = platform::Video();
  s.Parts = PartsOf(v.rows, v.cols);
  MouseLimits({.top = 1, .left = 1, .bottom = v.rows, .right = v.cols});
  Relayout(s);
}

InputEvent WaitMapInput(MapState& s) {
  const bool presses = s.MouseButtons != 0;
  for (;;) {
    const platform::Event e = platform::WaitEvent({.all = true});
    switch (e.kind) {
      case platform::EventKind::kResize:
        platform::ScreenResized();
        TakeScreenSize(s);
        DrawScreen(s);
        break;
      case platform::EventKind::kWake:
        if (e.wake == platform::WakeReason::kFileChanged) {
          platform::FileChanged();
          ReloadMap(s);
          DrawScreen(s);
        } else if (e.wake == platform::WakeReason::kWorkDone && s.Geo && s.Geo->Arrived()) {
          // The geography's worker has read what the view wants.
          LayOutEarth(s);
          DrawScreen(s);
        }
        break;
      case platform::EventKind::kKey:
      case platform::EventKind::kWheel:
        platform::TookKey(e.key);
        return {.ch = e.key.ch == platform::kGreyKeyPrefix && e.key.scan != 0 ? 0 : e.key.ch,
                .scan = e.key.scan,
                .wheel = e.key.wheel};
      case platform::EventKind::kPress:
        if (!presses) break;
        if (e.button == 0) return {.left = 1, .leftRow = e.row, .leftCol = e.col};
        return {.right = 1};
      case platform::EventKind::kPaste:
        platform::Tone(kRefusedHz, kRefusedTicks);  // the map takes no text
        break;
      default:  // motion and releases: the mouse driver has them
        break;
    }
  }
}

void HandleInput(MapState& s, const InputEvent& in) {
  if (in.left > 0) PressAt(s, {.row = in.leftRow, .col = in.leftCol});
  if (in.ch == 0 && in.scan == 0) return;
  if (in.ch == kEsc) {
    s.Quit = true;
    return;
  }
  if (s.Picking && PickKey(s, in)) return;
  if (in.wheel) {
    // A notch gives three keys: each zooms by a third of a step, about the pointer.
    // The keys already waiting are taken along, so a notch is drawn once.
    int keys = 1;
    platform::Key next;
    while (platform::PeekKey(next) && next.wheel && next.scan == in.scan &&
           platform::TryReadKey(next))
      ++keys;
    int row = 0, col = 0;
    MouseWhere(row, col);
    const platform::ScreenCell pointer{.row = row, .col = col};
    const Point anchor =
        Inside(s.Parts.map, pointer) ? PointAt(s.MapView, s.Parts.map, pointer) : s.MapView.middle;
    const double step = in.scan == kScanUp ? 1 / kZoomStep : kZoomStep;
    ZoomAt(s, anchor, std::pow(step, keys / 3.0));
    return;
  }
  if (in.ch == '+' || in.ch == '=') Zoom(s, 1 / kZoomStep);
  else if (in.ch == '-') Zoom(s, kZoomStep);
  else if (in.ch == kTab) StepHighlight(s, 1);
  else if (in.ch == kCtrlK) ShowHelp(s);  // F1 where the terminal keeps F1 (its own help)
  else if (in.ch == 'g' || in.ch == 'G') {
    s.GeoOn = !s.GeoOn;
    LayOutEarth(s);
  } else if (in.ch != 0) return;
  else if (in.scan == kScanShiftTab) StepHighlight(s, -1);
  else if (in.scan == kScanLeft) Pan(s, -s.Parts.panCols, 0);
  else if (in.scan == kScanRight) Pan(s, s.Parts.panCols, 0);
  else if (in.scan == kScanUp) Pan(s, 0, -s.Parts.panRows);
  else if (in.scan == kScanDown) Pan(s, 0, s.Parts.panRows);
  else if (in.scan == kScanHome) FitAllObjects(s);
  else if (in.scan == kScanF1) ShowHelp(s);
}

int RunKvmap(MapState& s, const std::string& dosName) {
  SetBlinkMode(0);
  platform::Video().cursorVisible = false;
  s.MouseButtons = MouseReset();
  if (!s.Geo) s.Geo = std::make_unique<Geography>(GeographyFromEnvironment());
  // Our own program: the whole terminal, whatever its size.
  platform::FollowTerminalSize();
  platform::ScreenResized();
  s.Parts = PartsOf(platform::Video().rows, platform::Video().cols);
  MouseLimits({.top = 1, .left = 1, .bottom = s.Parts.rows, .right = s.Parts.cols});
  if (!LoadMap(s, dosName)) return 1;
  // The crosshair starts on the centre.
  if (s.Picking) PlaceCrosshair(s, Point{});
  std::vector<std::string> notes = Problems(s.Map);
  if (s.Map.objects.empty() && !s.Picking)
    notes.insert(notes.begin(), "No object is placed in " + dosName);
  if (notes.size() > kProblemLines) {
    const size_t more = notes.size() - (kProblemLines - 1);
    notes.resize(kProblemLines - 1);
    notes.push_back("... and " + std::to_string(more) + " more (kvmap --list shows them)");
  }
  s.Notes = std::move(notes);
  DrawScreen(s);
  // Changes to the file are drawn as they come (a file that cannot be watched is
  // shown as it was read).
  platform::WatchFile(dosName);
  MouseShow();
  platform::ShownScreen map;
  while (!s.Quit) {
    const InputEvent in = WaitMapInput(s);
    s.Notes.clear();
    HandleInput(s, in);
    // What the boxes a key opens passed over meanwhile (their waits take no wake-ups).
    if (platform::FileChanged()) ReloadMap(s);
    if (s.Geo && s.Geo->Arrived()) LayOutEarth(s);
    DrawScreen(s);
  }
  MouseHide();
  platform::StopWatching();
  double north = 0, east = 0;
  if (s.Picked && CrosshairNorthEast(s, north, east) &&
      !platform::WriteAnswer(s.PickDescriptor, PickAnswer(north, east)))
    return 1;
  return 0;
}

}  // namespace kvmap
