#pragma once

// Runs the velmora-cli program as a user or a script runs it (its own
// process, standard input from /dev/null, output captured in files), for
// the end-to-end tests.

#include <sys/types.h>

#include <string>
#include <vector>

namespace velmora::test {

struct CliResult {
  int status = -1;  // exit status; 128 + N when ended by signal N
  std::string out;
  std::string err;
  std::string all() const { return "--- stdout\n" + out + "--- stderr\n" + err; }
};

// The environment of this process with `changes` made: "NAME=value" sets,
// a bare "NAME" removes.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes);

// Starts velmora-cli with `args` in this process's environment with
// `environmentChanges` made (as environmentWith); -1 when it could not start.
pid_t spawnCli(const std::vector<std::string>& args, const std::string& outPath,
               const std::string& errPath, const std::vector<std::string>& environmentChanges = {});
// Waits for it and collects what it printed.
CliResult finishCli(pid_t pid, const std::string& outPath, const std::string& errPath);
// Both in one.
CliResult runCli(const std::vector<std::string>& args,
                 const std::vector<std::string>& environmentChanges = {});

// The working directory the program uses in this test process
// ($TMPDIR/velmora-<uid>/).
std::string cliWorkDir();

}  // namespace velmora::test
