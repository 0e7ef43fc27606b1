#pragma once

// The end of a run on the command line, shared by encode, run and repair:
// follows the started run (progress, Ctrl-C as Stop), then prints the log
// report's summary (or the whole report with --log) and each task's output
// check. A task succeeded only when its output passed the check (the run's
// one judge of success); otherwise its verdict and the encoder's last error
// lines are shown and the status is 1. Returns the exit status.

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "cli/CliSession.h"
#include "cli/StopSignals.h"

namespace velmora::cli {

class RunCompletion {
 public:
  static constexpr int kErrorLines = 8;

  RunCompletion(CliSession& session, StopSignals& signals, bool wholeLog)
      : session_(session), signals_(signals), wholeLog_(wholeLog) {}

  // `outputs`: the final file of each task, in order.
  int follow(const std::vector<std::string>& outputs, std::FILE* out, std::FILE* err);

  // The encoder's last complaints: the last `count` meaningful lines of the
  // working directory's 2.txt (separator and blank lines left out).
  static std::vector<std::string> encoderErrorLines(const std::string& workDir, int count);

 private:
  void printReport(std::FILE* out);

  CliSession& session_;
  StopSignals& signals_;
  bool wholeLog_;
};

}  // namespace velmora::cli
