#pragma once

#include <string>
#include <vector>

#include "jobs/QueueRunnerHost.h"

namespace velmora::test {

// Records the queue runner's messages and the main window's enabled state.
class FakeQueueRunnerHost final : public QueueRunnerHost {
 public:
  void showMessage(const std::string& text) override { messages.push_back(text); }
  void setMainWindowEnabled(bool enabled) override { mainEnabled = enabled; }
  std::vector<std::string> messages;
  bool mainEnabled = true;
};

}  // namespace velmora::test
