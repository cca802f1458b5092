/*
 * Holds the keywords in list order; 37 are the compiler's, then 23 others, for 60 in all.
 */
#include "kvguide/keywords.h"

namespace kvguide {

// The element count is fixed by kKeywordCount, so a wrong number of entries fails to compile. Each
// entry is eight characters, which sets the list's row width.
const std::array<std::string_view, kKeywordCount> KeywordTable = {
    "BUILDING", "CENTER  ", "COLOR   ", "CUSTOM  ", "DOTS    ", "DELETE  ", "EAST    ",
    "END     ", "EXPORT  ", "FIND    ", "FREQ    ", "FSNORTH ", "GATE    ", "GUILS   ",
    "HAZARD  ", "HEADING ", "ID      ", "IMPORT  ", "LIBRARY ", "LINE    ", "LIGHTS  ",
    "LIGHTCOL", "LOCATE  ", "MAP     ", "NORTH   ", "PATCH   ", "POLY    ", "RANGE   ",
    "RELATIVE", "REPORT  ", "RIVER   ", "RUNITS  ", "ROAD    ", "SETRANGE", "KAVIRON ",
    "TAXI    ", "X-PLODE ",
    // What the shell writes besides.
    "ATIS    ", "COM     ", "DAYOFF  ", "FILTER  ", "INDIR   ", "INPUT   ", "LIBDIR  ",
    "MACRO   ", "MOUNTAIN", "MSG1    ", "MSG2    ", "MSG3    ", "NDB     ", "OUTDIR  ",
    "OUTPUT  ", "RUNWAY  ", "RWYNE   ", "RWYSE   ", "RWYSW   ", "RWYNW   ", "SAVE    ",
    "UNITS   ", "VOR     ",
};

}  // namespace kvguide
