#pragma once

// What source selection asks of its surroundings: the file dialogs, message
// boxes and the hand-off to the audio-stream chooser. The Qt window answers
// with real dialogs, tests with a fake that records the calls and answers
// from a script. Every call is made on the interface thread.

#include <optional>
#include <string>
#include <vector>

namespace velmora {

class SourceSelectionHost {
 public:
  virtual ~SourceSelectionHost() = default;

  // The source file dialog: several files may be picked, the read-only box
  // is hidden, the dialog is resizable. `filter` is in the "Label|*.a;*.b"
  // form. Returns the picked paths in the dialog's order; empty when the
  // user cancels.
  virtual std::vector<std::string> chooseSourceFiles(const std::string& filter) = 0;

  // The destination file dialog, opened in `folder` ("" = the dialog's own
  // choice) with `proposedName` as the file name; a name typed without an
  // extension gets `defaultExtension`. nullopt when the user cancels.
  virtual std::optional<std::string> chooseDestinationFile(const std::string& folder,
                                                           const std::string& proposedName,
                                                           const std::string& defaultExtension) = 0;

  // A message box with an OK button and `title` ("" = the application's
  // name). Lines are separated by "\r", as the message texts are written.
  virtual void showMessage(const std::string& text, const std::string& title = "") = 0;

  // An error box: something went wrong while reading the source.
  virtual void showError(const std::string& text) = 0;

  // A Yes/No question; true for Yes.
  virtual bool askYesNo(const std::string& text, const std::string& title = "") = 0;

  // The source has several audio streams: the stream window opens in its
  // audio mode with `streams` ("Stream 1: eng (ac3)" ...) and the main window
  // stays disabled until it closes. Returns at once; the window's choice
  // sets nb_audio later.
  virtual void openAudioStreamChooser(const std::vector<std::string>& streams) = 0;
};

}  // namespace velmora
