#pragma once

// What the life of the window program asks of the windows around it. The
// window program answers with dialogs and its windows; tests record the
// calls. Every call is made on the interface thread.

#include <string>

namespace velmora {

class ApplicationLifeHost {
 public:
  virtual ~ApplicationLifeHost() = default;

  // A Yes/No message box titled `title`; true for Yes. Lines are separated
  // by "\r", as the message texts are written.
  virtual bool askYesNo(const std::string& text, const std::string& title) = 0;
  // A message box with an OK button.
  virtual void showMessage(const std::string& text) = 0;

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
