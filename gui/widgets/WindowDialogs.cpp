/*
 * Puts Qt's message boxes and file dialogs behind the two host interfaces that the models ask, so
 * a model passes std::string texts and gets back strings, a bool or an empty optional. The helpers
 * at the top turn texts, titles and filters into what Qt expects, and each dialog blocks until the
 * user has answered. All of them take parent_ as their parent; it is null until setParentWindow()
 * has run and again once that window is destroyed.
 */
#include "gui/widgets/WindowDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace velmora {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Lines of the message texts are separated by "\r".
QString messageText(const std::string& text) {
  // The pair is replaced first: a lone "\r" replaced before it would leave "a\r\nb" with two line
  // breaks instead of one.
  return qt(text).replace("\r\n", "\n").replace('\r', '\n');
}

QString titleOr(const std::string& title) { return qt(title.empty() ? "Velmora" : title); }

QString filters(const std::string& filter) {
  QStringList list;
  for (const std::string& entry : nameFilters(filter)) list << qt(entry);
  // Qt takes several filters as one string with ";;" between them.
  return list.join(";;");
}

}  // namespace

std::vector<std::string> WindowDialogs::chooseSourceFiles(const std::string& filter) {
  std::vector<std::string> files;
  // A cancelled dialog gives an empty list, so the result is then empty too.
  for (const QString& file : QFileDialog::getOpenFileNames(parent_, "", "", filters(filter)))
    files.push_back(file.toStdString());
  return files;
}

std::optional<std::string> WindowDialogs::chooseDestinationFile(
    const std::string& folder, const std::string& proposedName,
    const std::string& defaultExtension) {
  // Without a folder the slash is left out, as "/name" would mean the root directory.
  const std::string start = folder.empty() ? proposedName : folder + "/" + proposedName;
  const QString chosen = QFileDialog::getSaveFileName(parent_, "", qt(start), "");
  // Qt reports a cancelled dialog as an empty name.
  if (chosen.isEmpty()) return std::nullopt;
  return applyDefaultExtension(chosen.toStdString(), defaultExtension);
}

void WindowDialogs::showMessage(const std::string& text, const std::string& title) {
  QMessageBox::information(parent_, titleOr(title), messageText(text));
}

void WindowDialogs::showError(const std::string& text) {
  QMessageBox::warning(parent_, titleOr(""), messageText(text));
}

bool WindowDialogs::askYesNo(const std::string& text, const std::string& title) {
  return QMessageBox::question(parent_, titleOr(title), messageText(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> WindowDialogs::openFileName(const FileDialogSpec& dialog) {
  const QString chosen = QFileDialog::getOpenFileName(parent_, qt(dialog.title),
                                                      qt(dialog.fileName), filters(dialog.filter));
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

std::optional<std::string> WindowDialogs::saveFileName(const FileDialogSpec& dialog) {
  const QString chosen = QFileDialog::getSaveFileName(parent_, qt(dialog.title),
                                                      qt(dialog.fileName), filters(dialog.filter));
  if (chosen.isEmpty()) return std::nullopt;
  return applyDefaultExtension(chosen.toStdString(), dialog.defaultExtension);
}

}  // namespace velmora
