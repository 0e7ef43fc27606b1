#pragma once

// Starting the step runner's script form for one job, in the working
// directory, without waiting. The real form also records the new process
// group so that the progress window can end the run's processes.

#include <string>
#include <vector>

#include "core/Result.h"

namespace velmora {

class StepRunnerLauncher {
 public:
  virtual ~StepRunnerLauncher() = default;
  // `args` follow the program name, e.g. {"-e", "100", "/films"}.
  virtual Status startScriptForm(const std::string& workDir,
                                 const std::vector<std::string>& args) = 0;
};

}  // namespace velmora
