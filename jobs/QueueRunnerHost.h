#pragma once

// What the queue runner needs from the windows around it: the main window's
// enabled state (its messages go through core/Dialogs.h). The Qt window
// answers with setEnabled, the command-line front end with nothing, tests
// with a recorder.

namespace velmora {

class QueueRunnerHost {
 public:
  virtual ~QueueRunnerHost() = default;

  // The main window is disabled while a run is started and enabled again by
  // the log window's closing or at the end of a preview.
  virtual void setMainWindowEnabled(bool enabled) = 0;
};

}  // namespace velmora
