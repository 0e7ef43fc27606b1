/*
 * Parses the stat text of one process, and builds the CPU time and group queries on that parser.
 * The group query takes a list of ids first and then reads each one, so an id can vanish in
 * between. An empty optional means no answer, while an empty list is a real one.
 */
#include "platform/ProcStat.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/Text.h"

namespace velmora {

std::optional<ProcStat> parseProcStat(const std::string& line) {
  const auto open = line.find('(');
  // For "7 (a) b) S 1 7", open is 2 and close is 7, which gives the name "a) b".
  const auto close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  const auto pid = parseWholeNumber(trim(line.substr(0, open)));
  if (!pid) return std::nullopt;
  ProcStat stat;
  stat.pid = static_cast<pid_t>(*pid);
  stat.name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 1));
  long parent = 0;
  long group = 0;
  if (!(rest >> stat.state >> parent >> group)) return std::nullopt;
  stat.group = static_cast<pid_t>(group);
  // session tty_nr tpgid flags minflt cminflt majflt cmajflt, then utime stime
  long long skipped = 0;
  unsigned long long user = 0, system = 0;
  // Signed, since tpgid can be -1. On a short line the stream stays failed, so cpuTicks remains
  // empty but the record is still returned.
  for (int field = 0; field < 8; ++field) rest >> skipped;
  if (rest >> user >> system) stat.cpuTicks = user + system;
  return stat;
}

std::optional<ProcStat> readProcStat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  return parseProcStat(line);
}

std::optional<double> processCpuSeconds(pid_t pid) {
  const auto stat = readProcStat(pid);
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  if (!stat || !stat->cpuTicks || ticksPerSecond <= 0) return std::nullopt;
  // 250 ticks at 100 per second give 2.5.
  return static_cast<double>(*stat->cpuTicks) / static_cast<double>(ticksPerSecond);
}

std::optional<std::vector<pid_t>> processIds() {
  DIR* proc = ::opendir("/proc");
  if (!proc) return std::nullopt;
  std::vector<pid_t> ids;
  while (dirent* entry = ::readdir(proc))
    if (isDigits(entry->d_name)) ids.push_back(static_cast<pid_t>(std::atol(entry->d_name)));
  ::closedir(proc);
  return ids;
}

std::optional<std::vector<ProcStat>> liveGroupMembers(pid_t group) {
  auto ids = processIds();
  if (!ids) return std::nullopt;
  std::vector<ProcStat> members;
  // Tested after the scan, so an unreadable /proc gives nullopt even for these groups.
  if (group <= 1) return members;
  for (pid_t pid : *ids) {
    auto stat = readProcStat(pid);
    if (stat && stat->group == group && !stat->ended()) members.push_back(std::move(*stat));
  }
  return members;
}

}  // namespace velmora
