#include "media/BackgroundScriptLauncher.h"

#include <QPointer>
#include <QThread>

namespace velmora {

BackgroundScriptLauncher::BackgroundScriptLauncher(std::shared_ptr<IdentifyScriptRunner> runner,
                                                   QObject* parent)
    : QObject(parent), runner_(std::move(runner)) {}

void BackgroundScriptLauncher::start(const std::string& workDir, const std::string& scriptName,
                                     Done done) {
  auto outcome = std::make_shared<Status>();
  // The worker holds the runner, not the launcher: it may outlive both.
  QThread* worker = QThread::create([runner = runner_, workDir, scriptName, outcome] {
    *outcome = runner->runScript(workDir, scriptName);
  });
  // Delivered in this object's thread; dropped with the connection when the
  // launcher is gone by then.
  connect(worker, &QThread::finished, this, [outcome, done = std::move(done)] {
    if (done) done(std::move(*outcome));
  });
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
}

}  // namespace velmora
