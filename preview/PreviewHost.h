#pragma once

// What the preview window's model asks of its surroundings besides the shared
// dialogs: the main window and whether the preview is in front; tests record
// the calls. Every call is made on the interface thread, from inside a model
// handler.

namespace velmora {

class PreviewHost {
 public:
  virtual ~PreviewHost() = default;

  // Enables or disables the main window (disabled while the preview is open).
  virtual void setMainWindowEnabled(bool enabled) = 0;
  // True while the preview window is the active window of the desktop: the
  // player is asked for its position only then.
  virtual bool isForegroundWindow() = 0;
};

}  // namespace velmora
