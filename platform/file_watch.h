// Watching a file for changes with the kernel's notifications (no polling): while
// a file is watched, a change to it (written, appended to, replaced by a rename,
// made anew) ends the wait for input as a wake-up event (WakeReason::kFileChanged),
// and FileChanged says so once.
#pragma once
#include <string>

namespace platform {

// Watches the file the DOS name resolves to (one file at a time; a new call
// replaces the watch). False when it cannot be watched.
bool WatchFile(const std::string& dosName);
void StopWatching();
// True once after each change of the watched file since the last call.
bool FileChanged();

// Used by the back ends: the descriptor to wait on (-1 when nothing is watched),
// and the reading of its events when it is readable.
int WatchDescriptor();
void ReadWatchEvents();

}  // namespace platform
