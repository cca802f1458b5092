#include "standins/standin_log.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/dosfs.h"

namespace standins {

std::string ProgramName(const std::string& argv0) {
  std::string name = std::filesystem::path(argv0).filename().string();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Any dot counts, so a host name such as a.out keeps its own extension and becomes A.OUT.
  if (name.find('.') == std::string::npos) name += ".EXE";
  return name;
}

std::string StartLine(const std::string& program, const std::vector<std::string>& args,
                      const std::string& directory) {
  std::string line = program + " started in " + directory + " with:";
  if (args.empty()) return line + " (no arguments)";
  for (const auto& a : args) line += " " + a;
  return line;
}

std::string CurrentDirectoryText() {
  std::error_code ec;
  std::string host = std::filesystem::current_path(ec).string();
  // The host path is used only when the drives cannot be set up; a current directory at a drive's
  // root reads as D:\.
  if (platform::dos::InitDrives()) {
    std::string dir = platform::dos::CurrentDir();
    return std::string(1, platform::dos::CurrentDrive()) + ":\\" + dir;
  }
  return host;
}

void Announce(const std::string& line) {
  std::cout << line << "\n" << std::flush;
  if (const char* log = std::getenv("KAVIRON_STANDIN_LOG"); log && *log) {
    std::ofstream out(log, std::ios::app | std::ios::binary);
    out << line << "\n";
  }
}

void PauseIfAsked() {
  if (const char* p = std::getenv("KAVIRON_STANDIN_PAUSE"); p && *p) {
    // atof gives 0 for text that is not a number, so only values strictly between 0 and 60 sleep;
    // "1.5" sleeps 1500 ms.
    double seconds = std::atof(p);
    if (seconds > 0 && seconds < 60)
      std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
  }
}

}  // namespace standins
