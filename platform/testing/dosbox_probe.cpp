// Started by the DOS program tests in place of DOSBox ("dosbox_probe -conf FILE").
// Into the directory DOSBOX_PROBE_DIR it writes conf.txt (the configuration it was
// given) and run.txt (one "name=value" line each: conf, home, video, audio, cwd,
// pid, pgid, ppid, stdin, deathsig: the signal it gets when its parent ends). Like DOSBox's
// sound library it makes HOME/.config/pulse, parents included, where it can. Then, by
// DOSBOX_PROBE_MODE:
//   (unset)  ends with 0
//   fail     says "probe: no video mode" on its output and ends with 3
//   hang     waits until it is ended (writes ready.txt first)
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "(unset)";
}

std::string StdinKind() {
  struct stat in {}, null {};
  if (fstat(0, &in) != 0) return "closed";
  if (stat("/dev/null", &null) == 0 && in.st_rdev == null.st_rdev && S_ISCHR(in.st_mode))
    return "null";
  return "other";
}

int DeathSignal() {
  int sig = 0;
  return prctl(PR_GET_PDEATHSIG, &sig) == 0 ? sig : -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string conf;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "-conf") conf = argv[i + 1];
  const char* dir = std::getenv("DOSBOX_PROBE_DIR");
  if (!dir) return 2;
  const std::string out = dir;

  std::ifstream in(conf, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::ofstream(out + "/conf.txt", std::ios::binary) << text;

  char cwd[4096];
  std::ostringstream run;
  run << "conf=" << conf << "\n"
      << "home=" << Env("HOME") << "\n"
      << "video=" << Env("SDL_VIDEODRIVER") << "\n"
      << "audio=" << Env("SDL_AUDIODRIVER") << "\n"
      << "cwd=" << (getcwd(cwd, sizeof cwd) ? cwd : "") << "\n"
      << "pid=" << getpid() << "\n"
      << "pgid=" << getpgrp() << "\n"
      << "ppid=" << getppid() << "\n"
      << "stdin=" << StdinKind() << "\n"
      << "deathsig=" << DeathSignal() << "\n";
  std::ofstream(out + "/run.txt", std::ios::binary) << run.str();
  std::error_code ec;
  if (std::getenv("HOME")) std::filesystem::create_directories(Env("HOME") + "/.config/pulse", ec);

  const std::string mode = std::getenv("DOSBOX_PROBE_MODE") ? std::getenv("DOSBOX_PROBE_MODE") : "";
  if (mode == "fail") {
    std::puts("probe: no video mode");
    return 3;
  }
  if (mode == "hang") {
    std::ofstream(out + "/ready.txt") << "ready\n";
    for (;;) pause();
  }
  return 0;
}
