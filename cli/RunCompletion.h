#pragma once

// The end of a run on the command line, shared by encode, run and repair:
// follows the started run (progress, Ctrl-C as Stop), then prints the log
// report's summary (or the whole report with --log), checks that every
// expected output exists and was written by this run, and shows the
// encoder's last error lines when one is missing. Returns the exit status.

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

  // `startedAt`: wall-clock time just before the run started (outputs older
  // than that are not this run's).
  RunCompletion(CliSession& session, StopSignals& signals, bool wholeLog, std::time_t startedAt)
      : session_(session), signals_(signals), wholeLog_(wholeLog), startedAt_(startedAt) {}

  int follow(const std::vector<std::string>& outputs, std::FILE* out, std::FILE* err);

  // The encoder's last complaints: the last `count` meaningful lines of the
  // working directory's 2.txt (separator and blank lines left out).
  static std::vector<std::string> encoderErrorLines(const std::string& workDir, int count);

 private:
  void printReport(std::FILE* out);
  bool madeByThisRun(const std::string& path) const;

  CliSession& session_;
  StopSignals& signals_;
  bool wholeLog_;
  std::time_t startedAt_;
};

}  // namespace velmora::cli
