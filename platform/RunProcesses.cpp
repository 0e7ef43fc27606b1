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
#include "platform/SystemUtils.h"

namespace velmora {
namespace {

const char kEncoderName[] = "mencoder";

struct ProcInfo {
  std::string name;
  char state = '?';
  pid_t group = 0;
};

// /proc/PID/stat is "pid (name) state ppid pgrp ..."; the name may hold
// spaces and parentheses, so it ends at the LAST ')'.
std::optional<ProcInfo> readStat(const std::string& pidText) {
  std::ifstream in("/proc/" + pidText + "/stat");
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  auto open = line.find('(');
  auto close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  ProcInfo info;
  info.name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 1));
  long parent = 0;
  long group = 0;
  if (!(rest >> info.state >> parent >> group)) return std::nullopt;
  info.group = static_cast<pid_t>(group);
  return info;
}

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

bool isEnded(char state) { return state == 'Z' || state == 'X' || state == 'x'; }

}  // namespace

std::vector<pid_t> RunProcesses::encoderProcesses() const {
  std::vector<pid_t> found;
  if (group_ == 0) return found;
  for (const auto& pid : numericEntries("/proc")) {
    auto info = readStat(pid);
    if (!info || info->group != group_ || isEnded(info->state)) continue;
    if (info->name.find(kEncoderName) == std::string::npos) continue;
    found.push_back(static_cast<pid_t>(std::stol(pid)));
  }
  return found;
}

void RunProcesses::endEncoders() {
  if (group_ != 0) Sar_KillProcess(kEncoderName, ProcessScope{group_, "", SIGKILL});
}

bool RunProcesses::encoderAlive() { return !encoderProcesses().empty(); }

void RunProcesses::signalGroup(int signal) const {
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
    if (threads.empty()) refused = true;
    for (const auto& tid : threads) {
      if (setpriority(PRIO_PROCESS, static_cast<id_t>(std::stol(tid)), niceValue(priority)) != 0 &&
          errno != ESRCH)
        refused = true;
    }
  }
  return refused ? PriorityOutcome::Refused : PriorityOutcome::Applied;
}

}  // namespace velmora
