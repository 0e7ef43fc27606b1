#pragma once

// The other windows the main window's model opens (its messages and web
// pages go through core/Dialogs.h). The Qt window answers with its windows,
// the command-line front end with nothing, tests with a fake that records the
// calls. Every call is made on the interface thread, from inside a model
// handler.

namespace velmora {

class MainModelHost {
 public:
  virtual ~MainModelHost() = default;

  // The device chooser on its device-kind page (device-type button). The
  // chooser's "Don't show this message again" box starts ticked when
  // `dontShowAgainTicked`. The main window stays disabled until it closes.
  virtual void openDeviceChooser(bool dontShowAgainTicked) = 0;
  // The device chooser on its Archos model page; its model buttons store the
  // model's name and call MainModel::enregArchos().
  virtual void openArchosModelPage() = 0;
  // Re-enables the main window and closes the device chooser (an Archos
  // model was chosen).
  virtual void closeDeviceChooser() = 0;

  // The help window, its graphics button offering to switch the background
  // pictures off when `graphicsOn`, on otherwise. Disables the main window
  // until it closes.
  virtual void openHelp(bool graphicsOn) = 0;
  // The file-information window for the current source.
  virtual void openFileInformation() = 0;
};

}  // namespace velmora
