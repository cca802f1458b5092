#include "platform/command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <string_view>

#include "platform/dos_internal.h"
#include "platform/dosbox.h"
#include "platform/dosfs.h"
#include "platform/mouse.h"

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace platform {
namespace {

bool HasDosExtension(const std::string& name) {
  std::string up = dos::UpperAscii(name);
  return up.size() > 4 && (up.ends_with(".EXE") || up.ends_with(".COM"));
}

bool IsRegularFile(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The first bytes of a file ("" when it cannot be read).
std::string Magic(const std::string& host) {
  dos::UniqueFd fd(open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  char bytes[4] = {};
  ssize_t n = fd.get() >= 0 ? read(fd.get(), bytes, sizeof bytes) : 0;
  return std::string(bytes, n > 0 ? static_cast<size_t>(n) : 0);
}

bool IsHostExecutableStart(const std::string& magic) {
  static const char* const kStarts[] = {"\177ELF", "#!", "\xcf\xfa\xed\xfe", "\xce\xfa\xed\xfe",
                                        "\xca\xfe\xba\xbe"};
  for (const char* start : kStarts)
    if (magic.starts_with(start)) return true;
  return false;
}

// A DOS executable ("MZ" header), or a .COM / .EXE file that is no host executable.
bool IsDosProgram(const std::string& host) {
  std::string magic = Magic(host);
  if (magic.starts_with("MZ")) return true;
  std::string leaf = host.substr(host.find_last_of('/') + 1);
  return HasDosExtension(leaf) && !IsHostExecutableStart(magic);
}

// 0 when host can be run here; kAccessDenied when it is not an executable file,
// kInvalidFormat when it is a DOS program.
int RunnableError(const std::string& host) {
  if (!IsRegularFile(host)) return dos::kAccessDenied;
  if (IsDosProgram(host)) return dos::kInvalidFormat;
  return access(host.c_str(), X_OK) == 0 ? dos::kOk : dos::kAccessDenied;
}

// DOSBox runs it under its own name: a .COM or .EXE file with an 8.3 name.
bool IsRunnableDos(const std::string& host) {
  std::string leaf = host.substr(host.find_last_of('/') + 1);
  return IsRegularFile(host) && HasDosExtension(leaf) && dos::FitsDosName(leaf) && IsDosProgram(host);
}

// The name as written, then its lower-case base name without .EXE / .COM.
std::vector<std::string> Candidates(const std::string& base) {
  std::vector<std::string> names{base};
  std::string plain = base;
  if (HasDosExtension(base)) plain.resize(plain.size() - 4);
  plain = dos::LowerAscii(plain);
  if (plain != base) names.push_back(plain);
  return names;
}

std::string CommandHostDir() { return dos::CurrentHostDir(); }

// The system's own programs are found only beside the running executable (as the
// installed and the built trees have them), never in the working directory, where a
// file of that name could be anything. The outside programs never are found
// there: an installed /usr/bin/q is not the user's Q.EXE.
constexpr std::string_view kOwnPrograms[] = {"kvpad", "kvmem", "kvguide", "kvmap"};

bool IsOwnProgram(const std::string& base) {
  std::string plain = base;
  if (HasDosExtension(plain)) plain.resize(plain.size() - 4);
  plain = dos::LowerAscii(plain);
  for (std::string_view own : kOwnPrograms)
    if (plain == own) return true;
  return false;
}

// "CD", "CHDIR", "CD\path", "CD..": the directory argument (may be empty).
bool IsChangeDir(const std::vector<std::string>& words, std::string& path) {
  std::string up = dos::UpperAscii(words[0]);
  for (const char* verb : {"CHDIR", "CD"}) {
    std::string v = verb;
    if (up.compare(0, v.size(), v) != 0) continue;
    if (up.size() == v.size()) {
      path = words.size() > 1 ? words[1] : "";
      return true;
    }
    if (dos::IsSeparator(up[v.size()]) || up[v.size()] == '.') {
      path = words[0].substr(v.size());
      return true;
    }
  }
  return false;
}

bool IsDriveChange(const std::string& word) {
  return word.size() == 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]));
}

// Built-ins run here; anything else is looked up. False when it is a program to start.
bool RunBuiltIn(const std::vector<std::string>& words, SpawnResult& result) {
  result = {};
  if (words.empty()) return true;
  if (IsDriveChange(words[0])) {
    result.error = dos::SetCurrentDrive(words[0][0]);
    return true;
  }
  std::string path;
  if (IsChangeDir(words, path)) {
    if (!path.empty()) result.error = dos::ChangeDir(path);
    return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line.substr(0, line.find('\0'))) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string ExecutableDir() {
  std::string path;
#if defined(__APPLE__)
  char buf[PATH_MAX];
  uint32_t size = sizeof buf;
  if (_NSGetExecutablePath(buf, &size) == 0) path = buf;
#else
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) path.assign(buf, static_cast<size_t>(n));
#endif
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int LocateProgram(const std::string& name, ProgramFile& found) {
  // An empty or overlong name names nothing (it is never cut).
  std::string cut;
  if (dos::TakeName(name, cut) != dos::kOk) return dos::kFileNotFound;
  size_t split = cut.find_last_of("\\/");
  if (split == std::string::npos && cut.size() >= 2 && cut[1] == ':') split = 1;
  std::string base = split == std::string::npos ? cut : cut.substr(split + 1);
  if (base.empty() || base == "." || base == "..") return dos::kFileNotFound;

  std::vector<std::string> dirs;
  const bool own = split == std::string::npos && IsOwnProgram(base);
  if (own) {
    const std::string exeDir = ExecutableDir();
    if (exeDir.empty()) return dos::kFileNotFound;
    dirs.push_back(exeDir);
  } else if (split == std::string::npos) {
    dirs.push_back(CommandHostDir());
  } else {
    dos::DosTarget dir;
    if (dos::Translate(cut.substr(0, split + 1) + ".", dir) != dos::kOk) return dos::kFileNotFound;
    dirs.push_back(dir.Host());
  }
  // The first reason met is the one given: a DOS program before a plain file.
  int error = dos::kFileNotFound;
  for (const auto& dir : dirs) {
    for (const auto& candidate : Candidates(base)) {
      std::string host;
      if (!dos::MatchInDir(dir, candidate, host)) continue;
      std::string full = dos::JoinHost(dir, {host});
      const int e = RunnableError(full);
      if (e == dos::kOk) {
        found = {full, false};
        return dos::kOk;
      }
      if (error == dos::kFileNotFound || e == dos::kInvalidFormat) error = e;
    }
  }
  // DOSBox finds a DOS program where DOS would: not beside this executable.
  std::string host;
  if (!own && dos::MatchInDir(dirs[0], base, host) && IsRunnableDos(dos::JoinHost(dirs[0], {host}))) {
    found = {dos::JoinHost(dirs[0], {host}), true};
    return dos::kOk;
  }
  return error;
}

SpawnResult RunCommandLine(const std::string& line) {
  const auto words = SplitCommandLine(line);
  SpawnResult result;
  if (RunBuiltIn(words, result)) return result;
  return RunArgv(words);
}

SpawnResult ReplaceWithCommandLine(const std::string& line) { return ReplaceWithArgv(SplitCommandLine(line)); }

SpawnResult RunArgv(const std::vector<std::string>& argv) {
  if (argv.empty()) return {dos::kFileNotFound, 0};
  ProgramFile program;
  if (int error = LocateProgram(argv[0], program)) return {error, 0};
  if (program.dos)
    return RunDosProgram({.program = argv[0],
                          .args = {argv.begin() + 1, argv.end()},
                          .hostProgram = program.host});
  const SpawnResult result = Host().Run({.program = program.host, .argv = argv, .cwd = CommandHostDir(),
                                         .lifecycle = Lifecycle::kHandedTerminal});
  MouseDeviceReturned();
  return result;
}

SpawnResult ReplaceWithArgv(const std::vector<std::string>& argv) {
  if (argv.empty()) return {dos::kFileNotFound, 0};
  ProgramFile program;
  if (int error = LocateProgram(argv[0], program)) return {error, 0};
  if (program.dos)
    return ReplaceWithDosProgram({.program = argv[0],
                                  .args = {argv.begin() + 1, argv.end()},
                                  .hostProgram = program.host});
  return Host().Replace({.program = program.host, .argv = argv, .cwd = CommandHostDir()});
}

}  // namespace platform
