// What the shell shows of DOS programs run in DOSBox: a box with the program's name
// and the seconds elapsed while it runs, and a box with what the user must know when
// a run failed to start or was stopped.
#pragma once
#include <string>
#include <vector>

namespace shell {

void ShowDosRunProgress(const std::string& program, int seconds);
// A box of lines (at most 70 characters each); waits for a key or a mouse click.
void ShowDosRunReport(const std::vector<std::string>& lines);
// Makes the two the command interpreter's DOS run hooks.
void InstallDosRunBoxes();

}  // namespace shell
