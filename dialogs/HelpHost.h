#pragma once

// What the help window's model asks of its surroundings beyond its messages
// and links, which go through core/Dialogs.h. The Qt window answers with the
// main window; tests record the calls.
// Every call is made on the interface thread, from inside a model handler.

namespace velmora {

class HelpHost {
 public:
  virtual ~HelpHost() = default;

  // Closes the main window: the close sequence runs and the application ends.
  virtual void closeMainWindow() = 0;
};

}  // namespace velmora
