// The shell's menu table: the eight menus of the bar, their entries and the
// operation behind each.
#pragma once

#include "workbench/menutable.h"

namespace scenery {

shell::MenuEntries ShellMenu();

}  // namespace scenery
