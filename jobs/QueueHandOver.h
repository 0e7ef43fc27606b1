#pragma once

// How the progress window hands a finished task back to whoever started the
// run (the queue runner, or the sync repair for its one-step run).

namespace velmora {

class QueueHandOver {
 public:
  virtual ~QueueHandOver() = default;

  // True while tasks wait to be started after the running one.
  virtual bool tasksWaiting() const = 0;

  // True when the running task's source is a DVD title set.
  virtual bool sourceIsDvd() const = 0;

  // The running task reported its end (step kind 5; `Etat` and `NumEtape`
  // are already removed). Either start the next task and call
  // ProgressMonitor::setLastStepKind(0), or end the run with
  // ProgressMonitor::finishRun().
  virtual void taskEnded() = 0;

  // The run was stopped (Stop, or its window closed) and its processes
  // ended: the running task's unfinished files go, so a stopped task leaves
  // nothing behind; its output's name was never written. Nothing to do by
  // default.
  virtual void runStopped() {}
};

}  // namespace velmora
