#pragma once

// Small helpers shared by the benchmarks that run shell commands: timing a
// command (wall and CPU time), reading its log, a private folder with its own
// XDG folders, and the MEncoder lines of a job as `velmora-cli --dry-run`
// prints them.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ScriptDialect.h"
#include "core/Text.h"

extern char** environ;

namespace velmora::bench {

struct Timing {
  double wall = 0;  // seconds
  double cpu = 0;   // user + system of the process and its waited-for descendants
  int status = -1;
};

inline std::string quote(const std::string& text) { return ScriptDialect::posix().quote(text); }

// Runs `command` through /bin/sh, output to `log`, and measures it.
inline Timing timed(const std::string& command, const std::string& log) {
  const std::string full = "{ " + command + "; } >" + quote(log) + " 2>&1";
  const char* argv[] = {"/bin/sh", "-c", full.c_str(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  Timing t;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return t;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // wait4 gives the child's own figures and those of its waited-for
  // descendants; a detached process (the step runner) is not counted.
  t.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
          usage.ru_stime.tv_usec / 1e6;
  t.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return t;
}

inline std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string programDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A fresh folder under $TMPDIR whose HOME and XDG folders the process then
// uses, so the user's settings and working directory are never touched; ""
// when it cannot be made.
inline std::string privateRoot() {
  std::string root = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "/tmp") +
                     "/velmora-bench-XXXXXX";
  if (!::mkdtemp(root.data())) return "";
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                               "XDG_RUNTIME_DIR", "TMPDIR"}) {
    const std::string dir = root + "/" + variable;
    ::mkdir(dir.c_str(), 0700);
    ::setenv(variable, dir.c_str(), 1);
  }
  return root;
}

// The MEncoder lines of the job `velmora-cli encode --dry-run` builds for
// `source` on `device`, to be run directly: the installed MEncoder instead
// of the wrapper, the log redirections dropped. Empty when the dry run
// failed; its output is then in `dryLog`.
inline std::vector<std::string> mencoderLinesOf(const std::string& cli, const std::string& device,
                                                const std::string& source,
                                                const std::string& output,
                                                const std::string& dryLog) {
  timed(quote(cli) + " encode --dry-run --device " + quote(device) + " --output " + quote(output) +
            " " + quote(source),
        dryLog);
  std::vector<std::string> lines;
  for (std::string line : split(readWhole(dryLog), '\n')) {
    if (!startsWith(line, "./mencoder ")) continue;
    // The MEncoder line alone: without its logs and the report of its end
    // ("|| ./VidIzo ended ...") that the step runner reads.
    line = line.substr(0, line.find(" || ./VidIzo ended"));
    line = replaceAll(line, " >> 1.txt 2>> 2.txt", "");
    lines.push_back("/usr/bin/mencoder " + line.substr(11));
  }
  return lines;
}

// The value after `key` in an option text, up to the next of `stops`.
inline std::string after(const std::string& text, const std::string& key,
                         const std::string& stops) {
  const auto at = text.find(key);
  if (at == std::string::npos) return "";
  const auto start = at + key.size();
  return text.substr(start, text.find_first_of(stops, start) - start);
}

}  // namespace velmora::bench
