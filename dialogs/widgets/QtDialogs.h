#pragma once

// The dialogs of the windows: Qt message boxes and file dialogs, addresses
// through xdg-open (dialogs/XdgOpener.h). One object serves every model; the
// boxes and dialogs are modal to the window in front, else to the window set
// with setParentWindow(), or to no window. A disabled window is never their
// parent: a secondary window keeps the main window disabled while it is
// open, and a dialog of a disabled window would be disabled with it.

#include <QPointer>
#include <QWidget>

#include "core/Dialogs.h"
#include "dialogs/XdgOpener.h"

namespace velmora {

class QtDialogs final : public Dialogs {
 public:
  // `applicationName`: the title of a message box given none.
  explicit QtDialogs(std::string applicationName = "Velmora")
      : applicationName_(std::move(applicationName)) {}

  void setParentWindow(QWidget* window) { parent_ = window; }

  // The program is closing (a signal asked it to): every modal dialog open
  // now, ours or Qt's, is rejected (its exec() returns as if cancelled once
  // control is back in its loop), and from now on no dialog is shown: a
  // message is written to standard error instead, a question is answered
  // No, a file dialog is cancelled. False while a modal dialog would not
  // close.
  bool closeAll();
  bool closing() const { return closing_; }

  void showMessage(const std::string& text, const std::string& title) override;
  void showError(const std::string& text) override;
  bool askYesNo(const std::string& text, const std::string& title) override;
  std::optional<std::string> openFile(const FileDialogSpec& dialog) override;
  std::vector<std::string> openFiles(const FileDialogSpec& dialog) override;
  std::optional<std::string> saveFile(const FileDialogSpec& dialog) override;
  void openUrl(const std::string& address) override { opener_.open(address); }

 private:
  QString titleOr(const std::string& title) const;
  QWidget* dialogParent() const;

  std::string applicationName_;
  QPointer<QWidget> parent_;
  XdgOpener opener_;
  bool closing_ = false;
};

}  // namespace velmora
