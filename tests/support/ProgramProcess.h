#pragma once

// Programs a test starts and waits for: the window program, X servers of a
// test's own, shell commands whose output the test reads.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace velmora::test {

// Starts `argv` (the program first, searched in PATH when it has no "/")
// with standard input from /dev/null and its output and errors written to
// `log`. `environment` ("NAME=value" entries) replaces the test's own when
// given. -1 when it could not be started.
pid_t spawnLogged(const std::vector<std::string>& argv, const std::string& log,
                  const std::vector<std::string>& environment = {});

// The exit status of `pid` once it ended within `limit`; -1 when it ended by
// a signal, -2 when it was still running (it is then killed).
int exitStatusWithin(pid_t pid, std::chrono::milliseconds limit);

// Waits up to `limit` for the window program `program`'s identification of
// the source it was started with to be over: the player's answer (log.txt)
// is in `workDir` and no child of the program is left, nor starts within
// 0.7 s after (the identification runs its script and player one after
// another). Returns whether it was.
bool identificationEnded(pid_t program, const std::string& workDir,
                         std::chrono::milliseconds limit);

// What `command` (run by the shell) wrote to its standard output.
std::string shellOutput(const std::string& command);

// The script that runs its arguments on an X server of their own and stops
// the server after them (tests/support/x-session.sh, run with `sh`).
std::string xSessionScript();

}  // namespace velmora::test
