/*
 * Holds the shell's menu table: each row names a bar menu number, an item number, a label, the
 * operation to call, optional flags and an optional key. Item 0 of each menu is its title on the
 * bar. Rows with menu 0 and no label bind function keys at the main screen to operations.
 * ShellMenu hands the whole array to the shell as MenuEntries.
 */
#include "scenery/menu.h"

#include "platform/keys.h"
#include "scenery/operations.h"

namespace scenery {

namespace {

using shell::kHidesPointer;
using shell::kQuits;
using shell::kRestarts;

// Library, menu 4, is the only bar title with an operation of its own. Quit has no operation and
// carries kQuits instead. The last two rows attach ViewLastReport to F3 and RunMap to F5.
const shell::MenuEntry kShellMenu[] = {
    {1, 0, "Files"},
    {1, 1, "Select Scenery", SelectScenery, kHidesPointer},
    {1, 2, "Setup KAVIRON", SetupPaths},
    {1, 3, "Load DAT/MACRO", LoadSource},
    {1, 4, "Rename Scenery", RenameScenery},
    {1, 5, "Edit Scenery Title", EditTitle},
    {1, 6, "Delete Scenery", DeleteScenery},
    {1, 7, "Delete DatFiles", DeleteSource},
    {1, 8, "Delete Reports", DeleteReport},
    {1, 9, "Quit", nullptr, kQuits},
    {2, 0, "Text"},
    {2, 1, "View Current", ViewCurrent},
    {2, 2, "Print Current", PrintCurrent},
    {2, 3, "Text Editor", RunEditor, kRestarts},
    {2, 4, "View Reports", ViewReports},
    {2, 5, "Q-Edit Option", RunQEdit, kRestarts},
    {3, 0, "NavAids"},
    {3, 1, "Install an ATIS", InstallAtis},
    {3, 2, "Radio COM Traffic", RadioCom},
    {3, 3, "VOR Freq/Location", InstallVor},
    {3, 4, "NDB Freq/Location", InstallNdb},
    {4, 0, "Library", SelectLibrary},
    {5, 0, "Execute"},
    {5, 1, "Save & Create NEW", SaveAndCreate},
    {5, 2, "Generate KEL Report", GenerateReport},
    {5, 3, "A&SD Memory Management", RunMemoryManager},
    {5, 4, "Shell to SHIFTSC", RunShiftsc},
    {5, 5, "Shell to PLANAR", RunPlanar},
    {5, 6, "Shell to PADMEND", RunPadmend},
    {5, 7, "Run Flight Simulator", RunSimulator},
    {6, 0, "ProColor"},
    {6, 1, "Select & ProColor", ProColorSelect},
    {6, 2, "ProColor Current", ProColorCurrent},
    {7, 0, "Expert"},
    {7, 1, "Colors", SetColours},
    {7, 2, "N&E Coordinates", AskCoordinates},
    {7, 3, "Heading 0-360\xF8", AskHeading},
    {7, 4, "Ranging", SetRanging},
    {7, 5, "FSNorth - Deviation", AskDeviation},
    {7, 6, "Dot/Line Spacing", SetDotSpacing},
    {7, 7, "Load Macro", LoadMacro},
    {7, 8, "Find Objects", FindObjects},
    {8, 0, "Help"},
    {8, 1, "General", ViewGuide},
    {8, 2, "Keyword", RunGuide},
    {0, 0, "", ViewLastReport, shell::kNoFlags, platform::keys::kScanF3},
    {0, 0, "", RunMap, shell::kNoFlags, platform::keys::kScanF5},
};

}  // namespace

// Returns the static table itself; rows are matched by their numbers, so the order of these rows
// is not what places an entry.
shell::MenuEntries ShellMenu() { return kShellMenu; }

}  // namespace scenery
