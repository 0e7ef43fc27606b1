#pragma once

// The real ProcessControl: finds the run's processes by scanning /proc for
// members of the process group that the step runner was started in.
//
// The group is the only key: a process outside it is never signalled, even if
// it is called "mencoder", and with no group set (0) every operation does
// nothing. Names are the kernel's short process names (/proc/PID/stat), which
// carry the name the program was started under, so a link named "mencoder"
// or "mencodersh" is matched too.

#include <sys/types.h>

#include <vector>

#include "platform/ProcessControl.h"

namespace velmora {

class RunProcesses final : public ProcessControl {
 public:
  explicit RunProcesses(pid_t group = 0) : group_(group) {}

  // The process group of the step runner that runs the current task. Groups
  // 0 and 1 are refused (they would mean "our own group" and "init").
  void setGroup(pid_t group) { group_ = group > 1 ? group : 0; }
  pid_t group() const { return group_; }

  void endEncoders() override;
  bool encoderAlive() override;
  void askRunToClose() override;
  void forceRunToQuit() override;
  PriorityOutcome setEncoderPriority(EncoderPriority priority) override;

  // Live (not zombie) members of the group whose name contains "mencoder".
  std::vector<pid_t> encoderProcesses() const;

 private:
  void signalGroup(int signal) const;

  pid_t group_ = 0;
};

}  // namespace velmora
