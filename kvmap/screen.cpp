// Drawing kvmap's screen: the title row, the map in its frame with the scale bar
// and north, the status box and the legend row; the message and help boxes.
#include <algorithm>
#include <cstdio>

#include "kvmap/look.h"
#include "kvmap/program.h"
#include "kvmap/pick.h"
#include "kvmap/report.h"
#include "scenery/source/keywords.h"
#include "scenery/source/position.h"
#include "platform/events.h"
#include "platform/palette.h"
#include "platform/video.h"
#include "platform/keys.h"
#include "toolkit/boxes.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace kvmap {

using namespace toolkit;
using namespace platform::colours;
namespace keywords = scenery::keywords;

namespace {

constexpr Colour kFrameColour = kWhite;
constexpr Colour kStatusBack = kLightGrey;
constexpr uint8_t kCrosshairGlyph = 0xC5;  // the crosshair of pick mode
constexpr Colour kSharedColour = kWhite;      // the count of a cell of several kinds

void Put(int row, int col, uint8_t ch, int attr) {
  PrintAt(std::string(1, static_cast<char>(ch)), row, col, attr);
}

// text cut or padded to width.
std::string Fit(const std::string& text, size_t width) {
  std::string t = text.substr(0, width);
  t.resize(width, ' ');
  return t;
}

std::string Degrees(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", value);
  return std::string(buf) + " (" + DegreesMinutes(value) + ")";
}

// The glyph and colour of an object cell: its marker in its colour, or when
// several share it their count (2-9, then "*"), in their kind's colour when they
// are of one kind and white when of several (the label beside it names them).
void ObjectLook(const MapCell& c, uint8_t& glyph, int& colour) {
  const KindLook& look = LookOf(c.kind);
  glyph = c.count <= 1 ? look.glyph : c.count <= 9 ? static_cast<uint8_t>('0' + c.count) : '*';
  colour = c.OneKind() ? look.colour : kSharedColour;
}

void DrawMapCells(const MapState& s) {
  const Layout& l = s.MapLayout;
  const int highlightCell = s.Highlighted >= 0 ? l.cellOf[s.Highlighted] : -1;
  int crossCell = -1;
  if (s.Picking) {
    const platform::ScreenCell at = CellOf(s.MapView, l.frame, s.Crosshair);
    if (Inside(l.frame, at)) crossCell = (at.row - l.frame.top) * l.frame.cols + at.col - l.frame.left;
  }
  platform::VideoMemory& video = platform::Video();
  // The frame on the screen (it is, unless the screen shrank under it).
  const int rows = std::min(l.frame.rows, video.rows - l.frame.top + 1);
  const int cols = std::min(l.frame.cols, video.cols - l.frame.left + 1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const int index = r * l.frame.cols + c;
      const MapCell& cell = l.cells[index];
      uint8_t glyph = ' ';
      char16_t wide = 0;
      int colour = kRingColour;
      int back = kMapBackground;
      if (cell.mark == Mark::kEmpty && s.GeoCells.shown) {
        const GeoLook look = LookOf(s.GeoCells, index);
        glyph = look.ch, wide = look.wide, colour = look.fg, back = look.bg;
      } else if (s.GeoCells.shown) {
        back = s.GeoCells.Background(index);
      }
      switch (cell.mark) {
        case Mark::kEmpty: break;
        case Mark::kRing: glyph = kRingGlyph; break;
        case Mark::kLabel: glyph = cell.glyph, colour = LookOf(cell.kind).colour; break;
        case Mark::kStroke: glyph = cell.glyph, colour = LookOf(cell.kind).colour; break;
        case Mark::kCentre: glyph = kCentreGlyph, colour = kCentreColour; break;
        case Mark::kObject: ObjectLook(cell, glyph, colour); break;
      }
      // The highlighted object's cell in reverse, in that object's colour; the
      // crosshair's in reverse white, a cross where nothing else is.
      int attr = index == highlightCell
                     ? MakeAttribute(kBlack, LookOf(s.Map.objects[s.Highlighted].kind).colour)
                     : MakeAttribute(colour, back);
      if (index == crossCell) {
        if (cell.mark == Mark::kEmpty || cell.mark == Mark::kRing) glyph = kCrosshairGlyph, wide = 0;
        if (index != highlightCell) attr = MakeAttribute(kBlack, kWhite);
      }
      if (index == highlightCell) wide = 0;
      // Straight into video memory: the frame lies on the screen, and a map of a
      // large terminal has thousands of cells.
      video.at(l.frame.top + r, l.frame.left + c) = {.ch = glyph, .attr = static_cast<uint8_t>(attr), .wide = wide};
    }
  }
}

void DrawFrame(const MapState& s) {
  const Frame& f = s.Parts.map;
  DrawBox({.top = f.top, .left = f.left, .bottom = f.top + f.rows - 1,
           .right = f.left + f.cols - 1, .style = 2, .fg = kFrameColour, .bg = kMapBackground,
           .titleColour = -1, .title = " Map "});
  const int attr = MakeAttribute(kFrameColour, kMapBackground);
  PrintAt(" N\x18 ", f.top - 1, f.left + f.cols - 6, attr);
  // The scale bar on the bottom frame: at most 20 columns long.
  const double nm = ScaleLength(20 * s.MapView.nmPerCol);
  const int cols = std::max(1, static_cast<int>(nm / s.MapView.nmPerCol + 0.5));
  const std::string bar =
      " \xC3" + std::string(static_cast<size_t>(std::max(0, cols - 2)), '\xC4') + "\xB4 " +
      NumberText(nm) + " NM ";
  PrintAt(bar, f.top + f.rows, f.left + 1, attr);
  // The centre under a marker or a stroke: ticks on the frame point to its row and
  // column, where the frame is free of the scale bar and north.
  const Layout& l = s.MapLayout;
  auto ticks = [&](int row, int col, int colour) {
    const int tickAttr = MakeAttribute(colour, kMapBackground);
    auto tick = [&](int r, int c, uint8_t border, uint8_t glyph) {
      if (platform::Cell* cell = platform::Video().cell(r, c); cell && cell->ch == border)
        Put(r, c, glyph, tickAttr);
    };
    tick(f.top - 1, col, 0xCD, 0xD1);       // top: down from the double line
    tick(f.top + f.rows, col, 0xCD, 0xCF);  // bottom: up
    tick(row, f.left - 1, 0xBA, 0xC7);      // left: right
    tick(row, f.left + f.cols, 0xBA, 0xB6);  // right: left
  };
  // Pick mode: the crosshair's row and column, in white.
  if (s.Picking) {
    const platform::ScreenCell at = CellOf(s.MapView, f, s.Crosshair);
    if (Inside(f, at)) ticks(at.row, at.col, kWhite);
  }
  if (l.centreHidden)
    ticks(f.top + l.centreCell / f.cols, f.left + l.centreCell % f.cols, kCentreColour);
}

void DrawTitle(const MapState& s) {
  const int attr = kBlackOnLightGrey;
  std::string left = " kvmap  " + s.FileName;
  if (!s.Map.title.empty()) left += "  -  " + s.Map.title;
  std::string right = std::to_string(s.Map.objects.size()) + " objects";
  const int64_t notDrawn = s.Map.UnplacedCount() + s.Map.overLimit;
  if (notDrawn > 0) right += ", " + std::to_string(notDrawn) + " not drawn";
  if (s.Picking) right = "PICK A POSITION  " + right;
  right += " ";
  const auto width = static_cast<size_t>(s.Parts.cols);
  const size_t room = width - std::min<size_t>(right.size(), 40);
  // A long title is cut two blanks before the right side.
  PrintAt(Fit(Fit(left, room - 2), room) + Fit(right, width - room), s.Parts.titleRow, 1, attr);
}

std::string ObjectSummary(const SourceMap& map, const MapObject& o) {
  const ObjectTexts t = map.TextsOf(o);
  // A value after the keyword that gave it.
  auto with = [](std::string_view keyword, std::string_view value) {
    return "  " + std::string(keyword) + " " + std::string(value);
  };
  std::string text(LookOf(o.kind).label);
  if (o.kind == Kind::kMacro || o.kind == Kind::kLibrary) text += "  " + std::string(t[kName]);
  if (!t[kFreq].empty()) text += with(keywords::kFreq, t[kFreq]);
  if (!t[kId].empty()) text += with(keywords::kId, t[kId]);
  std::string runways;
  static const char* const kNames[kRunwayCount] = {"NE", "SE", "SW", "NW"};
  for (int r = 0; r < kRunwayCount; ++r)
    if (!t.Runway(r).empty())
      runways += std::string(runways.empty() ? "" : " ") + kNames[r] + " " + std::string(t.Runway(r));
  if (!runways.empty()) text += "  rwy " + runways;
  if (!t[kRange].empty())
    text += with(keywords::kRange, t[kRange]) +
            (t[kUnits].empty() ? "" : " " + std::string(t[kUnits]));
  if (!t.heading.empty()) text += with(keywords::kHeading, t.heading);
  if (!t.deviation.empty()) text += with(keywords::kFsnorth, t.deviation);
  return text;
}

std::string Count(int n, std::string_view label) {
  return std::to_string(n) + " " + std::string(label);
}

int64_t LinesIn(const std::vector<LineRun>& runs) {
  int64_t n = 0;
  for (const LineRun& r : runs) n += r.last - r.first + 1;
  return n;
}

std::string Plural(int64_t n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

void DrawStatus(const MapState& s) {
  const int top = s.Parts.statusTop;
  const size_t width = static_cast<size_t>(s.Parts.cols) - 4;  // inside the box, a blank each side
  DrawBox({.top = top, .left = 2, .bottom = top + 2, .right = s.Parts.cols - 1, .style = 2,
           .fg = kFrameColour, .bg = kStatusBack, .titleColour = -1,
           .title = s.Picking ? " Pick " : s.Highlighted >= 0 ? " Object " : " Source "});
  const int attr = MakeAttribute(kBlack, kStatusBack);
  std::string lines[3];
  double north = 0, east = 0;
  if (s.Picking) {
    lines[0] = "Arrows, Tab, a click: move the crosshair. Enter takes it, Esc goes back";
    if (CrosshairNorthEast(s, north, east)) {
      float latitude = 0, longitude = 0;
      scenery::CentreToLatLong(static_cast<float>(north), static_cast<float>(east), latitude,
                               longitude);
      lines[1] = "North " + NumberText(north) + "  East " + NumberText(east) + "   Lat " +
                 Degrees(latitude) + "  Long " + Degrees(longitude);
    } else if (!s.Map.headerCentre && s.Map.objects.empty()) {
      lines[1] = "No centre: the file's header has none, nor has a scenery; Esc goes back";
    } else {
      lines[1] = "No position here";
    }
    if (const int o = CrosshairObject(s); o >= 0) lines[2] = "On " + ObjectSummary(s.Map, s.Map.objects[o]);
  } else if (s.Highlighted >= 0) {
    const MapObject& o = s.Map.objects[s.Highlighted];
    const Layout& l = s.MapLayout;
    const auto at = std::find(l.order.begin(), l.order.end(), s.Highlighted);
    std::string where = at == l.order.end()
                            ? "off the map"
                            : std::to_string(at - l.order.begin() + 1) + " of " +
                                  std::to_string(l.order.size());
    const int cell = l.cellOf[s.Highlighted];
    if (cell >= 0 && l.cells[cell].count > 1)
      where += ", " + std::to_string(l.cells[cell].count) + " here";
    lines[0] = Fit(ObjectSummary(s.Map, o), width - where.size() - 1) + " " + where;
    lines[1] = "North " + NumberText(o.north) + "  East " + NumberText(o.east) + "   Lat " +
               Degrees(o.latitude) + "  Long " + Degrees(o.longitude);
    const std::vector<int64_t> made = s.Map.LinesOf(o);
    lines[2] = (made.size() == 1 ? "Line " : "Lines ") + LineRuns(made);
  } else {
    int counts[kKindCount] = {};
    for (const MapObject& o : s.Map.objects) ++counts[static_cast<int>(o.kind)];
    lines[0] = std::to_string(s.Map.objects.size()) + " objects:";
    for (int k = 0; k < kKindCount; ++k)
      if (counts[k] > 0) lines[0] += " " + Count(counts[k], kLooks[k].label);
    if (s.Map.headerCentre)
      lines[1] = "Centre  North " + NumberText(s.Map.centreNorth) + "  East " +
                 NumberText(s.Map.centreEast) + "   Lat " + Degrees(s.Map.centreLatitude) +
                 "  Long " + Degrees(s.Map.centreLongitude);
    else
      lines[1] = "No centre in the header: the map is centred on its objects";
    std::string end;
    if (s.Map.endLine)
      end = "; END on line " + std::to_string(s.Map.endLine) + ": " +
            Plural(s.Map.afterEnd, "line") + " after it not read";
    lines[2] = Plural(s.Map.skipped, "line") + " skipped";
    if (s.Map.skipped > 0) {
      // As many of their numbers as fit; F1 shows the rest.
      const std::string more = "... (F1)";
      std::string runs = LineRuns(s.Map.skippedRuns);
      const size_t room = width - lines[2].size() - 2 - end.size();
      const bool all = s.Map.skipped == LinesIn(s.Map.skippedRuns);
      if (runs.size() > room || !all) {
        runs.resize(std::min(runs.size(), room - more.size()));
        runs = runs.substr(0, runs.rfind(',') == std::string::npos ? 0 : runs.rfind(',') + 1) + more;
      }
      lines[2] += ": " + runs;
    }
    lines[2] += end;
    // What --check finds: the count and the first; F1 lists them.
    if (!s.Findings.empty())
      lines[2] = Plural(static_cast<int64_t>(s.Findings.size()), "finding") + " (F1, kvmap --check): " +
                 s.Findings.front().Text();
  }
  for (int r = 0; r < 3; ++r) PrintAt(Fit(" " + lines[r], width + 2), top + r, 2, attr);
  // On the box's bottom edge: whose geography is shown, or why there is none.
  if (const std::string note = EarthNote(s); !note.empty())
    PrintAt(" " + note.substr(0, width - 4) + " ", top + 3, 4, MakeAttribute(kFrameColour, kStatusBack));
}

// The marks and what they are: each kind's name with its marker letter in its
// colour, the centre, and a cell that several objects share (their count and kinds).
void DrawLegend(const ScreenParts& p) {
  const int text = kLightGreyOnBlack;
  const int row = p.legendRow;
  const int onMap = MakeAttribute(kSharedColour, kMapBackground);
  PrintAt(std::string(static_cast<size_t>(p.cols), ' '), row, 1, text);
  int col = 2;
  // The marks drawn as on the map, then the label (from its second letter where it
  // begins with the last mark).
  auto item = [&](std::initializer_list<std::pair<uint8_t, int>> marks, std::string_view label) {
    for (const auto& [glyph, attr] : marks) Put(row, col++, glyph, attr);
    if (!label.empty() && label.front() == static_cast<char>((marks.end() - 1)->first)) label.remove_prefix(1);
    else ++col;
    PrintAt(std::string(label), row, col, text);
    col += static_cast<int>(label.size()) + 2;
  };
  for (const KindLook& look : kLooks) item({{look.glyph, MakeAttribute(look.colour, kMapBackground)}}, look.label);
  item({{kCentreGlyph, MakeAttribute(kCentreColour, kMapBackground)}}, "Centre");
  item({{'2', onMap},
        {LabelGlyph(Kind::kVor), MakeAttribute(LookOf(Kind::kVor).colour, kMapBackground)},
        {LabelGlyph(Kind::kAtis), MakeAttribute(LookOf(Kind::kAtis).colour, kMapBackground)}},
       "Cluster");
  PrintAt(Fit(std::string(kHelpLabel), static_cast<size_t>(p.quitCol - p.helpCol)) +
              std::string(kQuitLabel),
          row, p.helpCol, kWhiteOnBlack);
}

// A box in the middle with lines of text.
void TextBox(const std::vector<std::string>& lines, int fg, int bg, const std::string& title) {
  size_t width = 20;
  for (const std::string& line : lines) width = std::max(width, line.size());
  width = std::min<size_t>(width, 72);
  const int height = static_cast<int>(std::min<size_t>(lines.size(), 21));
  const platform::VideoMemory& v = platform::Video();
  const int top = v.rows / 2 - height / 2, left = v.cols / 2 - static_cast<int>(width) / 2;
  DrawBox({.top = top, .left = left, .bottom = top + height - 1,
           .right = left + static_cast<int>(width) + 1, .style = 2, .fg = fg, .bg = bg,
           .shadow = -2, .titleColour = -1, .title = title});
  for (int r = 0; r < height; ++r)
    PrintAt(" " + Fit(lines[r], width), top + r, left, MakeAttribute(fg, bg));
}

// The same box; waits for a key or a click and gives it.
InputEvent WaitingBox(const std::vector<std::string>& lines, int fg, int bg,
                      const std::string& title, int mouse) {
  TextBox(lines, fg, bg, title);
  platform::ShownScreen box;
  return WaitInput(mouse);
}

}  // namespace

void DrawScreen(const MapState& s) {
  DrawTitle(s);
  DrawFrame(s);
  DrawMapCells(s);
  DrawStatus(s);
  DrawLegend(s.Parts);
  if (!s.Notes.empty()) TextBox(s.Notes, kWhite, kRed, " kvmap ");
}

void ShowMessageBox(const std::vector<std::string>& lines, int mouse) {
  WaitingBox(lines, kWhite, kRed, " kvmap ", mouse);
}

void ShowHelp(const MapState& s) {
  std::vector<std::string> lines;
  if (s.Picking)
    lines = {"Pick a position for the shell's North and East:",
             "Arrows          move the crosshair a cell (Tab, a click: onto an object)",
             "Enter           take its north and east: the shell writes them as typed",
             "Esc             back to the North prompt, nothing taken", ""};
  else
    lines = {"Arrows          pan the map"};
  lines.insert(lines.end(),
               {"+  -            zoom in and out about the highlighted object",
                "G               geography (GSHHG coasts, rivers, borders) off, on",
                "Home            show all objects and their ranges",
                "Tab  Shift-Tab  highlight the next, previous object",
                "Mouse           click a marker to highlight it (again: the",
                "                next one there), wheel to zoom, drag to pan",
                "F1  Ctrl-K  Esc this help, quit",
                "",
                "V N C A M L     VOR, NDB, COM, ATIS, macro, library (the legend row)",
                "2-9  *          a cluster: that many objects (* ten or more) in a cell,",
                "                in their kind's colour when of one kind, else white",
                "v n c a m l     beside a cluster's count: the kinds in its cell",
                "+  \xFA            the scenery's centre; a range ring",
                "\xC4 \xB3 / \\         an ATIS's runways",
                "\xD1 \xCF \xC7 \xB6         on the frame: the centre's column and row when a",
                "                marker or a stroke covers it",
                "N\x18  \xC3\xC4\xB4 NM      on the frame: north; the scale in nautical miles",
                "blue, black     water, land; dots: coast, rivers, borders"});
  if (s.Picking) {
    lines[lines.size() - 2] += " (and the crosshair's)";
    lines.push_back("\xC5               the crosshair");
  }
  if (s.Map.skipped > 0) {
    // The lines skipped, wrapped; past the runs kept, their count.
    std::string text = "Skipped (not known here): line" + std::string(s.Map.skipped > 1 ? "s " : " ") +
                       LineRuns(s.Map.skippedRuns);
    const int64_t rest = s.Map.skipped - LinesIn(s.Map.skippedRuns);
    if (rest > 0) text += " and " + Plural(rest, "more line");
    lines.push_back("");
    constexpr size_t kWidth = 68;
    constexpr size_t kMostLines = 12;
    for (size_t n = 0; !text.empty() && n < kMostLines; ++n) {
      size_t cut = text.size() <= kWidth ? text.size() : text.rfind(' ', kWidth);
      if (cut == std::string::npos || cut == 0) cut = std::min(kWidth, text.size());
      lines.push_back(text.substr(0, cut));
      text.erase(0, std::min(text.size(), cut + 1));
    }
  }
  if (!s.Findings.empty()) {
    // What kvmap --check finds, the first twenty, each cut to the box.
    lines.push_back("");
    lines.push_back("Findings (kvmap --check):");
    constexpr size_t kMostFindingsShown = 20;
    for (size_t k = 0; k < s.Findings.size() && k < kMostFindingsShown; ++k)
      lines.push_back(s.Findings[k].Text().substr(0, 72));
    if (s.Findings.size() > kMostFindingsShown)
      lines.push_back("... and " + Plural(static_cast<int64_t>(s.Findings.size() - kMostFindingsShown), "more finding"));
  }
  // As many pages as the terminal's height needs; Esc goes back from any of them.
  const int room = std::max(3, std::min(21, platform::Video().rows - 2) - 1);
  const size_t perPage = static_cast<size_t>(room);
  const size_t pages = (lines.size() + perPage - 1) / perPage;
  for (size_t page = 0; page < pages; ++page) {
    std::vector<std::string> shown(lines.begin() + static_cast<std::ptrdiff_t>(page * perPage),
                                   lines.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min(lines.size(), (page + 1) * perPage)));
    const bool last = page + 1 == pages;
    shown.push_back(last ? "Any key goes back to the map."
                         : "Any key: more (" + std::to_string(page + 1) + " of " +
                               std::to_string(pages) + "), Esc: back to the map");
    if (!last) {
      while (shown.size() < perPage + 1) shown.insert(shown.end() - 1, "");
    }
    const InputEvent in = WaitingBox(shown, kBlack, kLightGrey, " Keys ", s.MouseButtons);
    if (in.ch == platform::keys::kEsc) break;
    if (!last) DrawScreen(s);
  }
}

}  // namespace kvmap
