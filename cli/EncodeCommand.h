#pragma once

// velmora-cli encode [options] FILE...: the job made as the window makes it
// (device, source browse, destination browse, options, "Add to the list")
// and run through the queue runner, the step runner and the real encoder.
// --preview runs the ten-second sample instead; --dry-run prints the task
// lines and the first task's script and runs nothing.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliRequest.h"
#include "cli/CliSession.h"
#include "core/Result.h"

namespace velmora::cli {

class EncodeCommand {
 public:
  explicit EncodeCommand(const CliRequest& request) : request_(request) {}

  int run(std::FILE* out, std::FILE* err);

  // The output each task line leaves once its task has ended: the file the
  // user named, whatever steps the device's job has (core/JobFiles.h).
  // Lines that cannot be read are skipped.
  static std::vector<std::string> outputs(const std::vector<std::string>& taskLines);

  // Refuses, naming it, the first of `outputs` that exists, unless
  // `overwrite` (--overwrite) allows replacing it.
  static Status refuseExistingOutputs(const std::vector<std::string>& outputs, bool overwrite);

  // The first task's script as the queue runner would write it.
  static Result<std::vector<std::string>> firstTaskScript(const MainModel& model);

 private:
  Status prepareJob(CliSession& session);
  int dryRun(CliSession& session, std::FILE* out, std::FILE* err);
  int preview(CliSession& session, std::FILE* out, std::FILE* err);
  int encode(CliSession& session, std::FILE* out, std::FILE* err);

  const CliRequest& request_;
};

}  // namespace velmora::cli
