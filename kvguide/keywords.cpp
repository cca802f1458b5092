#include "kvguide/keywords.h"

namespace kvguide {

const std::array<std::string_view, kKeywordCount> KeywordTable = {
    "BUILDING", "CENTER  ", "COLOR   ", "CUSTOM  ", "DOTS    ", "DELETE  ", "EAST    ",
    "END     ", "EXPORT  ", "FIND    ", "FREQ    ", "FSNORTH ", "GATE    ", "GUILS   ",
    "HAZARD  ", "HEADING ", "ID      ", "IMPORT  ", "LIBRARY ", "LINE    ", "LIGHTS  ",
    "LIGHTCOL", "LOCATE  ", "MAP     ", "NORTH   ", "PATCH   ", "POLY    ", "RANGE   ",
    "RELATIVE", "REPORT  ", "RIVER   ", "RUNITS  ", "ROAD    ", "SETRANGE", "KAVIRON ",
    "TAXI    ", "X-PLODE ",
};

}  // namespace kvguide
