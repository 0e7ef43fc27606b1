#pragma once

// The end of a run on the command line, shared by encode, run and repair:
// follows the started run (progress, Ctrl-C as Stop), then prints the whole
// log report, its summary included, with --log and each task's output
// check. A task succeeded only when its output passed the check (the run's
// one judge of success); otherwise its verdict and the encoder's last error
// lines are shown and the status is 1. The closing line (runSummary) says what really happened.
// Returns the exit status.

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

  // The run has no task list (the sync repair): a stop has no pending queue
  // to point to.
  RunCompletion& withoutQueue() {
    queue_ = false;
    return *this;
  }

  // `outputs`: the final file of each task, in order.
  int follow(const std::vector<std::string>& outputs, std::FILE* out, std::FILE* err);

  // The encoder's last complaints: the last `count` meaningful lines of the
  // working directory's 2.txt (separator and blank lines left out).
  static std::vector<std::string> encoderErrorLines(const std::string& workDir, int count);

  struct RunTally {
    int tasks = 0;         // the run's tasks
    int done = 0;          // those whose output passed its check
    bool stopped = false;  // Ctrl-C or SIGTERM
    bool failed = false;   // the run itself failed (a task could not start ...)
  };
  // The closing line: the log report's summary ("N tasks have been encoded")
  // only when every task was done; "D of N tasks encoded, F failed" after a
  // failure; "Stopped: D of N tasks encoded, R not done" after a stop.
  static std::string runSummary(const RunTally& tally, const std::string& reportSummary);

 private:
  void printReport(std::FILE* out);
  void printClosingLine(const std::string& line, std::FILE* out);
  int passedCount();

  CliSession& session_;
  StopSignals& signals_;
  bool wholeLog_;
  bool queue_ = true;
};

}  // namespace velmora::cli
