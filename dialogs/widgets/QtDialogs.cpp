/*
 * Turns each request into a Qt box or file dialog that runs its own event loop and returns the
 * user's answer. A call tests closing_ first, then takes a parent from dialogParent(); a file
 * dialog is next filled by setUp(), given its mode and run by chosenFiles(). A cancelled file
 * dialog and one refused while closing give the same empty result, so callers cannot tell them
 * apart. closeAll() sets closing_ for these calls and ends the loops still running.
 */
#include "dialogs/widgets/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <cstdio>

namespace velmora {
namespace {

// Message texts separate their lines with "\r".
QString boxText(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

// A file dialog set up from its description. The proposed name is shown in
// the starting folder when one is given.
void setUp(QFileDialog& qtDialog, const FileDialogSpec& dialog) {
  // Empty fields are skipped so that Qt's own defaults stay in force. The folder is set before the
  // file name, because a bare name is selected within the dialog's current folder.
  if (!dialog.title.empty()) qtDialog.setWindowTitle(qt(dialog.title));
  QStringList filters;
  for (const std::string& entry : nameFilters(dialog.filter)) filters << qt(entry);
  if (!filters.isEmpty()) qtDialog.setNameFilters(filters);
  if (!dialog.folder.empty()) qtDialog.setDirectory(qt(dialog.folder));
  if (!dialog.fileName.empty()) qtDialog.selectFile(qt(dialog.fileName));
  if (!dialog.defaultExtension.empty()) qtDialog.setDefaultSuffix(qt(dialog.defaultExtension));
}

std::vector<std::string> chosenFiles(QFileDialog& qtDialog) {
  std::vector<std::string> files;
  if (qtDialog.exec() != QDialog::Accepted) return files;
  for (const QString& file : qtDialog.selectedFiles()) files.push_back(file.toStdString());
  return files;
}

}  // namespace

QString QtDialogs::titleOr(const std::string& title) const {
  return qt(title.empty() ? applicationName_ : title);
}

QWidget* QtDialogs::dialogParent() const {
  QWidget* active = QApplication::activeWindow();
  // A disabled active window is passed over. parent_ is a QPointer, so it reads as null once its
  // window is destroyed.
  if (active && active->isEnabled()) return active;
  if (parent_ && parent_->isEnabled()) return parent_;
  return nullptr;
}

bool QtDialogs::closeAll() {
  // Set before the loop, so that code resuming after a rejected dialog cannot open another one
  // through this object.
  closing_ = true;
  // Innermost first: each rejected dialog uncovers the one below it.
  while (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
    // The same widget still on top has refused to close; without this return the loop could go on
    // forever. closing_ stays true even then.
    if (QApplication::activeModalWidget() == modal) return false;
  }
  return true;
}

void QtDialogs::showMessage(const std::string& text, const std::string& title) {
  if (closing_) {
    std::fprintf(stderr, "velmora: %s\n", text.c_str());
    return;
  }
  QMessageBox::information(dialogParent(), titleOr(title), boxText(text));
}

void QtDialogs::showError(const std::string& text) {
  if (closing_) {
    std::fprintf(stderr, "velmora: %s\n", text.c_str());
    return;
  }
  QMessageBox::critical(dialogParent(), titleOr(""), boxText(text));
}

bool QtDialogs::askYesNo(const std::string& text, const std::string& title) {
  if (closing_) return false;
  // Only Yes gives true; a box that is closed or rejected counts as No.
  return QMessageBox::question(dialogParent(), titleOr(title), boxText(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::openFile(const FileDialogSpec& dialog) {
  if (closing_) return std::nullopt;
  QFileDialog qtDialog(dialogParent());
  setUp(qtDialog, dialog);
  qtDialog.setFileMode(QFileDialog::ExistingFile);
  const std::vector<std::string> files = chosenFiles(qtDialog);
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::vector<std::string> QtDialogs::openFiles(const FileDialogSpec& dialog) {
  if (closing_) return {};
  QFileDialog qtDialog(dialogParent());
  setUp(qtDialog, dialog);
  qtDialog.setFileMode(QFileDialog::ExistingFiles);
  return chosenFiles(qtDialog);
}

std::optional<std::string> QtDialogs::saveFile(const FileDialogSpec& dialog) {
  if (closing_) return std::nullopt;
  QFileDialog qtDialog(dialogParent());
  setUp(qtDialog, dialog);
  qtDialog.setAcceptMode(QFileDialog::AcceptSave);
  qtDialog.setFileMode(QFileDialog::AnyFile);
  // Qt would ask before an existing file is chosen; with this option its path is returned unasked.
  qtDialog.setOption(QFileDialog::DontConfirmOverwrite);
  const std::vector<std::string> files = chosenFiles(qtDialog);
  if (files.empty()) return std::nullopt;
  return applyDefaultExtension(files.front(), dialog.defaultExtension);
}

}  // namespace velmora
