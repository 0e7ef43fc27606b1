#pragma once

// What the queue runner needs from the windows around it: a message box and
// the main window's enabled state. The Qt window answers with a dialog and
// setEnabled, the command-line front end with text, tests with a recorder.

#include <string>

namespace velmora {

class QueueRunnerHost {
 public:
  virtual ~QueueRunnerHost() = default;

  // A message box with an OK button; lines are separated by "\r".
  virtual void showMessage(const std::string& text) = 0;

  // The main window is disabled while a run is started and enabled again by
  // the log window's closing or at the end of a preview.
  virtual void setMainWindowEnabled(bool enabled) = 0;
};

}  // namespace velmora
