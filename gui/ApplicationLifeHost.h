#pragma once

// What the life of the window program asks of the windows around it (its
// questions and messages go through core/Dialogs.h). The window program
// answers with its windows; tests record the calls. Every call is made on
// the interface thread.

namespace velmora {

class ApplicationLifeHost {
 public:
  virtual ~ApplicationLifeHost() = default;

  // The start-up delay of the device chooser has passed: the chooser opens
  // on its device-kind page and the main window stays disabled until it
  // closes.
  virtual void openDeviceChooserAtStart() = 0;

  // Closes the other windows in the close order: log, file information,
  // help, subtitle, preview, device chooser, progress. Their close handlers
  // see the closing caption and skip their own work; a running job goes on.
  virtual void closeSecondaryWindows() = 0;

  // Play-only mode is over: the program ends without showing a window.
  virtual void quit() = 0;
};

}  // namespace velmora
