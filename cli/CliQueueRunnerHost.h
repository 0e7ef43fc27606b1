#pragma once

// The queue runner's messages on the command line: recorded, printed by the
// command (a refused task list, a task that could not start).

#include <string>
#include <vector>

#include "jobs/QueueRunnerHost.h"

namespace velmora::cli {

class CliQueueRunnerHost final : public QueueRunnerHost {
 public:
  void showMessage(const std::string& text) override { messages.push_back(text); }
  void setMainWindowEnabled(bool) override {}  // there is no window to disable

  std::vector<std::string> messages;
};

}  // namespace velmora::cli
