#pragma once

// The real step-runner start: the program VidIzo of the working directory,
// in its script form, started detached (not waited for) in a process group
// of its own. The group is handed to the progress window's process control,
// so a stop or a priority change reaches exactly this run's interpreter and
// encoders and nothing else.

#include <string>
#include <vector>

#include "jobs/StepRunnerLauncher.h"
#include "platform/RunProcesses.h"

namespace velmora {

class ProcessStepRunnerLauncher final : public StepRunnerLauncher {
 public:
  // `runProcesses` is the progress window's process control; it must
  // outlive the launcher.
  explicit ProcessStepRunnerLauncher(RunProcesses& runProcesses) : runProcesses_(runProcesses) {}

  // Runs `workDir`/VidIzo with `args`, current directory `workDir`. Fails
  // when the program cannot be executed; the group of the previous run is
  // then left as it was.
  Status startScriptForm(const std::string& workDir, const std::vector<std::string>& args) override;

  static constexpr const char* kProgram = "VidIzo";

 private:
  RunProcesses& runProcesses_;
};

}  // namespace velmora
