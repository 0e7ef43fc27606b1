#pragma once

// The queue runner's window on the command line: there is no main window to
// disable (its messages go to the session's dialogs).

#include "jobs/QueueRunnerHost.h"

namespace velmora::cli {

class CliQueueRunnerHost final : public QueueRunnerHost {
 public:
  void setMainWindowEnabled(bool) override {}
};

}  // namespace velmora::cli
