#include "gui/RunGate.h"

#include <unistd.h>

#include <csignal>

#include "platform/RunGroup.h"

namespace velmora {

std::string runLockHolder() { return "velmora, process " + std::to_string(::getpid()); }

RunGate::RunGate(ProgressMonitor& monitor, Dialogs& messages, std::string workDir, Acquire acquire)
    : monitor_(monitor),
      messages_(messages),
      workDir_(std::move(workDir)),
      acquire_(std::move(acquire)) {
  if (!acquire_) acquire_ = [dir = workDir_] { return RunLock::tryAcquire(dir, runLockHolder()); };
  listenerId_ = monitor_.addListener([this](unsigned) { monitorChanged(); });
}

RunGate::~RunGate() { monitor_.removeListener(listenerId_); }

bool RunGate::start(const std::function<bool()>& start) {
  if (lock_) return start();
  auto lock = acquire_();
  if (!lock) {
    messages_.showMessage(lock.error());
    return false;
  }
  // A run whose window was closed goes on in its own process group; a new
  // run would overwrite its script and read its progress.
  if (auto group = RunGroup::find(workDir_)) {
    messages_.showMessage("A run started earlier is still encoding (process group " +
                          std::to_string(*group) + "). Wait for it to end, then try again.");
    return false;
  }
  lock_.emplace(std::move(lock.value()));
  // The monitor announces its reset before it starts following the run:
  // those announcements must not give the lock back.
  starting_ = true;
  const bool started = start();
  starting_ = false;
  monitorChanged();
  return started;
}

void RunGate::monitorChanged() {
  if (!lock_ || starting_) return;
  // Followed: the polling goes on; the report's retry still reads the run's logs.
  if (!monitor_.stopper() || monitor_.retryTimer().running) return;
  lock_.reset();
}

bool RunGate::runInProgress() {
  if (lock_ || RunGroup::find(workDir_)) return true;
  auto probe = acquire_();
  return !probe.ok();  // released again when `probe` ends
}

void RunGate::endOwnRun() {
  if (!lock_) return;
  RunGroup::signal(workDir_, SIGTERM);
}

}  // namespace velmora
