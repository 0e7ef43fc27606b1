#pragma once

// What the queue runner needs from the windows around it: the main window's
// enabled state and a place for notes (its messages go through
// core/Dialogs.h). The Qt window answers with setEnabled and a message box,
// the command-line front end by printing the notes, tests with a recorder.

#include <string>

namespace velmora {

class QueueRunnerHost {
 public:
  virtual ~QueueRunnerHost() = default;

  // The main window is disabled while a run is started and enabled again by
  // the log window's closing or at the end of a preview.
  virtual void setMainWindowEnabled(bool enabled) = 0;

  // Information that stops nothing (the tasks of a stopped run kept under
  // another name, say); lines are separated by "\r". Unlike a message it is
  // never taken for the reason a run failed.
  virtual void showNote(const std::string& text) = 0;
};

}  // namespace velmora
