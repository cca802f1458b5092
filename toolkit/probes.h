// Start-up probes and pauses: mouse reset, tick and second waits, file
// existence, current drive and directory.
#pragma once
#include <cstdint>
#include <string>

namespace toolkit {

// Number of mouse buttons, 0 when there is no mouse. Hides and centres the pointer.
int MouseReset();
// Waits until the tick counter has changed ticks times (0 returns at once).
void WaitTicks(uint16_t ticks);
// Waits seconds x 18 tick changes.
void WaitSeconds(uint16_t seconds);
// -1 when the file can be opened for reading, else 0 (an empty name gives 0).
int FileExists(const std::string& name);
// Replaces the first character of text with the current drive letter.
void GetCurrentDrive(std::string& text);
// Writes the current directory (no drive, no leading backslash; "" in a root)
// into buffer and returns its length. A buffer under 64 characters gives 0.
int GetCurrentDir(std::string& buffer);

}  // namespace toolkit
