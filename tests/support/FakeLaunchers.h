#pragma once

// Launchers that start nothing: they record what the queue runner, the sync
// repair or the preview end asked to start.

#include <string>
#include <vector>

#include "jobs/PlayerLauncher.h"
#include "jobs/StepRunnerLauncher.h"

namespace velmora::test {

class FakeStepRunnerLauncher final : public StepRunnerLauncher {
 public:
  Status startScriptForm(const std::string& dir, const std::vector<std::string>& args) override {
    calls.push_back(args);
    workDir = dir;
    if (refuse) return fail("Unable to start VidIzo");
    return Status::success();
  }
  std::vector<std::vector<std::string>> calls;  // the arguments of each start
  std::string workDir;                          // of the last start
  bool refuse = false;
};

// The player is never started for real: tests do not touch the desktop.
class FakePlayerLauncher final : public PlayerLauncher {
 public:
  void start(const std::vector<std::string>& argv) override { plays.push_back(argv); }
  std::vector<std::vector<std::string>> plays;
};

}  // namespace velmora::test
