/*
 * Looks the opener up, then starts it detached with the address as its one argument; when the
 * program is missing it returns silently.
 */
#include "dialogs/XdgOpener.h"

#include <QStandardPaths>
#include <QString>

#include "platform/DetachedProcess.h"

namespace velmora {

void XdgOpener::open(const std::string& url) {
  if (url.empty() || url.front() == '-') return;
  const QString path = QStandardPaths::findExecutable(QString::fromStdString(program_));
  if (path.isEmpty()) return;
  DetachedStart start;
  start.argv = {path.toStdString(), url};
  (void)startDetached(start);
}

}  // namespace velmora
