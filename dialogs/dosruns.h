// What the shell shows of the programs that run while it keeps its screen (DOS
// programs in DOSBox, print jobs' commands): a box with the name and the seconds
// elapsed while one runs, and a box with what the user must know when a run failed
// to start or was stopped.
#pragma once
#include <string>
#include <vector>

#include "platform/run_watch.h"

namespace shell {

void ShowRunProgress(platform::RunKind kind, const std::string& name, int seconds);
// A box of lines (at most 70 characters each); waits for a key or a mouse click.
void ShowRunReport(const std::vector<std::string>& lines);
// Makes them the platform's run hooks; the progress box goes when its run ends.
void InstallRunBoxes();

}  // namespace shell
