#pragma once

// Starting a script of the working directory without waiting for it, for
// the source identification and the DVD listing, so the interface thread
// never blocks on the player. `done` is called once, on the thread that
// called start() (the interface thread), with the run's outcome as
// IdentifyScriptRunner::runScript() reports it.
//
// Two launchers:
//   - SynchronousScriptLauncher runs the script at once and calls `done`
//     before start() returns: the command line, tests and benchmarks, which
//     have no event loop to come back to;
//   - BackgroundScriptLauncher (media/BackgroundScriptLauncher.h) waits on a
//     worker thread and calls `done` from the Qt event loop: the windows.

#include <functional>
#include <string>

#include "core/Result.h"
#include "media/IdentifyScriptRunner.h"

namespace velmora {

class ScriptLauncher {
 public:
  using Done = std::function<void(Status ran)>;

  virtual ~ScriptLauncher() = default;

  // Runs `scriptName`, a file of `workDir`, with `workDir` as the current
  // directory, then calls `done`. One run at a time per caller.
  virtual void start(const std::string& workDir, const std::string& scriptName, Done done) = 0;
};

class SynchronousScriptLauncher final : public ScriptLauncher {
 public:
  // `runner` must outlive the launcher.
  explicit SynchronousScriptLauncher(IdentifyScriptRunner& runner) : runner_(runner) {}

  void start(const std::string& workDir, const std::string& scriptName, Done done) override {
    Status ran = runner_.runScript(workDir, scriptName);
    if (done) done(std::move(ran));
  }

 private:
  IdentifyScriptRunner& runner_;
};

}  // namespace velmora
