#pragma once

// What the help window's model asks of its surroundings. The Qt window
// answers with message boxes and the other windows; tests record the calls.
// Every call is made on the interface thread, from inside a model handler.

#include <string>

namespace velmora {

class HelpHost {
 public:
  virtual ~HelpHost() = default;

  // A message box with an OK button; returns when the user has read it.
  virtual void showMessage(const std::string& text) = 0;
  // Closes the main window: the close sequence runs and the application ends.
  virtual void closeMainWindow() = 0;
};

}  // namespace velmora
