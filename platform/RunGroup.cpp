/*
 * Keeps a run's process group id in a small text file so that the run can be found and signalled
 * later. recorded() parses what record() wrote, find() checks that id against live processes, and
 * signal() and forgetStale() act on find()'s answer. No id is held in memory between calls.
 */
#include "platform/RunGroup.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "core/Text.h"
#include "platform/AtomicFile.h"
#include "platform/RunProcesses.h"
#include "platform/SystemUtils.h"

namespace velmora {
namespace {

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  std::getline(in, text, '\0');
  return text;
}

// A member of the run: the user's own process, working in the run's folder
// (the step runner starts the script there and the encoder inherits it).
bool worksInFolder(pid_t pid, const std::string& workDir) {
  const std::string proc = "/proc/" + std::to_string(pid);
  struct stat info {};
  // The stat fails when the process has ended since the group was listed, and it then simply
  // doesn't count as a member.
  if (::stat(proc.c_str(), &info) != 0 || info.st_uid != ::getuid()) return false;
  return isSameFile(proc + "/cwd", workDir.empty() ? "." : workDir);
}

}  // namespace

const std::string& RunGroup::fileName() {
  static const std::string name = "velmoraRun.pgid";
  return name;
}

std::string RunGroup::recordPath(const std::string& workDir) {
  if (workDir.empty()) return fileName();
  return workDir + (endsWith(workDir, "/") ? "" : "/") + fileName();
}

bool RunGroup::record(const std::string& workDir, pid_t group) {
  return writeFileAtomically(recordPath(workDir), std::to_string(group) + "\n", 0600, false).ok();
}

void RunGroup::forget(const std::string& workDir, pid_t group) {
  if (recorded(workDir) == group) std::remove(recordPath(workDir).c_str());
}

std::optional<pid_t> RunGroup::recorded(const std::string& workDir) {
  const auto number = parseWholeNumber(trim(readWhole(recordPath(workDir))));
  // The id is later negated for kill(), where -1 would mean every process we may signal. The upper
  // bound keeps the cast to pid_t exact.
  if (!number || *number <= 1 || *number > 0x7fffffff) return std::nullopt;
  return static_cast<pid_t>(*number);
}

std::optional<pid_t> RunGroup::find(const std::string& workDir) {
  const auto group = recorded(workDir);
  if (!group) return std::nullopt;
  for (pid_t member : RunProcesses(*group).encoderProcesses())
    if (worksInFolder(member, workDir)) return group;
  return std::nullopt;
}

void RunGroup::forgetStale(const std::string& workDir) {
  if (auto group = recorded(workDir); group && !find(workDir)) forget(workDir, *group);
}

bool RunGroup::signal(const std::string& workDir, int signal) {
  const auto group = find(workDir);
  // A negative pid addresses a whole group: for group 4321, kill(-4321, signal) reaches its
  // members.
  return group && ::kill(-*group, signal) == 0;
}

}  // namespace velmora
