#pragma once

// What the preview window's model asks of its surroundings. The Qt window
// answers with a message box and the main window; tests record the calls.
// Every call is made on the interface thread, from inside a model handler.

#include <string>

namespace velmora {

class PreviewHost {
 public:
  virtual ~PreviewHost() = default;

  // A message box with an OK button; lines are separated by "\r".
  virtual void showMessage(const std::string& text) = 0;
  // Enables or disables the main window (disabled while the preview is open).
  virtual void setMainWindowEnabled(bool enabled) = 0;
  // True while the preview window is the active window of the desktop: the
  // player is asked for its position only then.
  virtual bool isForegroundWindow() = 0;
};

}  // namespace velmora
