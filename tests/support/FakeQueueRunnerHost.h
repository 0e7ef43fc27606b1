#pragma once

#include <string>
#include <vector>

#include "jobs/QueueRunnerHost.h"

namespace velmora::test {

// Records the main window's enabled state and the notes.
class FakeQueueRunnerHost final : public QueueRunnerHost {
 public:
  void setMainWindowEnabled(bool enabled) override { mainEnabled = enabled; }
  void showNote(const std::string& text) override { notes.push_back(text); }
  bool mainEnabled = true;
  std::vector<std::string> notes;
};

}  // namespace velmora::test
