/*
 * Acts on the processes of one group, looked up again for each operation because encoders come and
 * go during a run. encoderProcesses() picks the members by name for the liveness check and the
 * priority change, while the two stop requests signal the whole group through signalGroup().
 */
#include "platform/RunProcesses.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/Text.h"
#include "platform/ProcStat.h"
#include "platform/SystemUtils.h"

namespace velmora {
namespace {

const char kEncoderName[] = "mencoder";

std::vector<std::string> numericEntries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    if (isDigits(e->d_name)) names.emplace_back(e->d_name);
  }
  closedir(d);
  return names;
}

}  // namespace

std::vector<pid_t> RunProcesses::encoderProcesses() const {
  std::vector<pid_t> found;
  if (group_ == 0) return found;
  // A failed scan is treated as an empty group, so encoderAlive() then answers false.
  for (const ProcStat& member : liveGroupMembers(group_).value_or(std::vector<ProcStat>{}))
    if (member.name.find(kEncoderName) != std::string::npos) found.push_back(member.pid);
  return found;
}

void RunProcesses::endEncoders() {
  if (group_ != 0) Sar_KillProcess(kEncoderName, ProcessScope{group_, "", SIGKILL});
}

bool RunProcesses::encoderAlive() { return !encoderProcesses().empty(); }

void RunProcesses::signalGroup(int signal) const {
  // The constructor stores its group unchecked, unlike setGroup(), so 0 and 1 are refused here as
  // well.
  if (group_ > 1) killpg(group_, signal);
}

void RunProcesses::askRunToClose() { signalGroup(SIGTERM); }

void RunProcesses::forceRunToQuit() { signalGroup(SIGKILL); }

// The encoder runs several threads and Linux schedules each on its own, so
// every thread listed under /proc/PID/task gets the new value.
PriorityOutcome RunProcesses::setEncoderPriority(EncoderPriority priority) {
  auto processes = encoderProcesses();
  if (processes.empty()) return PriorityOutcome::NoProcess;
  bool refused = false;
  for (pid_t pid : processes) {
    auto threads = numericEntries("/proc/" + std::to_string(pid) + "/task");
    // No threads listed means the process has just ended or its folder can't be read; both count
    // as refused.
    if (threads.empty()) refused = true;
    for (const auto& tid : threads) {
      // ESRCH means the thread ended after it was listed, which is no refusal. One thread denied
      // among several still makes the result Refused, though the others keep their new value.
      if (setpriority(PRIO_PROCESS, static_cast<id_t>(std::stol(tid)), niceValue(priority)) != 0 &&
          errno != ESRCH)
        refused = true;
    }
  }
  return refused ? PriorityOutcome::Refused : PriorityOutcome::Applied;
}

}  // namespace velmora
