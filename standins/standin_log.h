// What a stand-in prints when it starts: its DOS name, its arguments and its
// directory; the same line is appended to $KAVIRON_STANDIN_LOG when that is set.
#pragma once
#include <string>
#include <vector>

namespace standins {

// "FS4.EXE" from a host argv[0] such as /x/y/fs4 or /x/FS4.EXE.
std::string ProgramName(const std::string& argv0);

std::string StartLine(const std::string& program, const std::vector<std::string>& args,
                      const std::string& directory);

// The current directory as a DOS path when a drive holds it, else the host path.
std::string CurrentDirectoryText();

// Prints the line and appends it to the log file named by KAVIRON_STANDIN_LOG.
void Announce(const std::string& line);

// Sleeps KAVIRON_STANDIN_PAUSE seconds when set (so a user sees the output).
void PauseIfAsked();

}  // namespace standins
