/*
 * Runs the desktop's own command-line programs as child processes, all through runTool(), which
 * blocks until the program ends or its time is up. The update and marking calls drop the result,
 * so a failure there goes unnoticed. desktopFolder() uses the output and has a fallback for when
 * there is none.
 */
#include "app/SystemDesktopTools.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

#include "platform/XdgPaths.h"

namespace velmora {
namespace {

constexpr int kToolTimeoutMs = 20000;

// Runs `program` with `arguments` when it is installed; its standard output,
// or nullopt when it is missing, failed or took too long.
std::optional<std::string> runTool(const QString& program, const QStringList& arguments) {
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return std::nullopt;
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  // A tool that reads its input gets end of file at once instead of waiting for a user.
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(path, arguments);
  // Also false when the program could not be started; kill() then has nothing to do.
  if (!process.waitForFinished(kToolTimeoutMs)) {
    process.kill();
    // Gives the killed process up to a second to end before the QProcess object is destroyed.
    process.waitForFinished(1000);
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  return process.readAllStandardOutput().toStdString();
}

QString local(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void SystemDesktopTools::updateMimeDatabase(const std::string& mimeFolder) {
  runTool("update-mime-database", {local(mimeFolder)});
}

void SystemDesktopTools::updateDesktopDatabase(const std::string& folder) {
  runTool("update-desktop-database", {local(folder)});
}

std::string SystemDesktopTools::desktopFolder() {
  // The tool ends its answer with a newline: "/home/u/Desktop\n" becomes "/home/u/Desktop". A bare
  // "/" is stripped to nothing and so takes the fallback.
  std::string folder = runTool("xdg-user-dir", {"DESKTOP"}).value_or("");
  while (!folder.empty() && (folder.back() == '\n' || folder.back() == '/')) folder.pop_back();
  if (folder.empty() || folder.front() != '/') return XdgPaths::home() + "/Desktop";
  return folder;
}

void SystemDesktopTools::markTrusted(const std::string& file) {
  runTool("gio", {"set", local(file), "metadata::trusted", "true"});
}

}  // namespace velmora
