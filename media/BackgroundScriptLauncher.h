#pragma once

// The windows' ScriptLauncher: the script runs and is waited for on a worker
// thread (through an IdentifyScriptRunner, which keeps its time limit and
// ends the script's process group when it passes), and `done` is called from
// the event loop of the thread that owns the launcher. QtCore only.
//
// Destroying the launcher while a script runs is safe: the worker finishes on
// its own and its `done` is dropped.

#include <QObject>
#include <memory>

#include "media/ScriptLauncher.h"

namespace velmora {

class BackgroundScriptLauncher final : public QObject, public ScriptLauncher {
  Q_OBJECT

 public:
  // `runner` must be usable from another thread, one run at a time (the
  // ShellScriptRunner keeps no state between runs), and outlive every run.
  explicit BackgroundScriptLauncher(std::shared_ptr<IdentifyScriptRunner> runner,
                                    QObject* parent = nullptr);

  void start(const std::string& workDir, const std::string& scriptName, Done done) override;

 private:
  std::shared_ptr<IdentifyScriptRunner> runner_;
};

}  // namespace velmora
