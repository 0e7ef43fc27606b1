#pragma once

#include "jobs/QueueRunnerHost.h"

namespace velmora::test {

// Records the main window's enabled state.
class FakeQueueRunnerHost final : public QueueRunnerHost {
 public:
  void setMainWindowEnabled(bool enabled) override { mainEnabled = enabled; }
  bool mainEnabled = true;
};

}  // namespace velmora::test
