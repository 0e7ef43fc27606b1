#pragma once

// The dialogs of the window program: message boxes, Yes/No questions and
// file dialogs for every model, modal to the main window.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "lists/FileDialogHost.h"
#include "media/SourceSelectionHost.h"

namespace velmora {

class WindowDialogs : public SourceSelectionHost, public FileDialogHost {
 public:
  // The audio-stream chooser is a window, not a dialog: the program opens it.
  std::function<void(const std::vector<std::string>&)> audioStreamChooser;

  void setParentWindow(QWidget* window) { parent_ = window; }

  // SourceSelectionHost
  std::vector<std::string> chooseSourceFiles(const std::string& filter) override;
  std::optional<std::string> chooseDestinationFile(const std::string& folder,
                                                   const std::string& proposedName,
                                                   const std::string& defaultExtension) override;
  void showMessage(const std::string& text, const std::string& title = "") override;
  void showError(const std::string& text) override;
  bool askYesNo(const std::string& text, const std::string& title = "") override;
  void openAudioStreamChooser(const std::vector<std::string>& streams) override {
    if (audioStreamChooser) audioStreamChooser(streams);
  }
  // FileDialogHost
  std::optional<std::string> openFileName(const FileDialogSpec& dialog) override;
  std::optional<std::string> saveFileName(const FileDialogSpec& dialog) override;
  bool askYesNo(const std::string& text) override { return askYesNo(text, ""); }
  void showFileError(const std::string& text) override { showError(text); }

 private:
  QPointer<QWidget> parent_;
};

}  // namespace velmora
