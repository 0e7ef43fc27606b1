#pragma once

// The processes of this machine as /proc tells them: the few fields of
// /proc/PID/stat that the run's process handling needs. Read fresh at every
// call; a process that ends meanwhile is simply not listed.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct ProcStat {
  pid_t pid = 0;
  std::string name;  // the kernel's short name (comm), as the program was started
  char state = '?';  // 'R', 'S', ... ; 'Z' zombie, 'X'/'x' dead
  pid_t group = 0;   // process group
  // User and system time used so far, in clock ticks (utime + stime, all
  // threads); nullopt when the line stops before them.
  std::optional<unsigned long long> cpuTicks;

  // An ended process that only waits for its parent to reap it runs nothing.
  bool ended() const { return state == 'Z' || state == 'X' || state == 'x'; }
};

// The stat line "pid (name) state ppid pgrp ...": the name may hold blanks
// and ")", so it ends at the last ")". nullopt for a malformed line.
std::optional<ProcStat> parseProcStat(const std::string& line);

// /proc/PID/stat of `pid`; nullopt when the process is gone.
std::optional<ProcStat> readProcStat(pid_t pid);

// The CPU time `pid` has used (user + system, seconds); nullopt when it is
// gone or /proc does not tell.
std::optional<double> processCpuSeconds(pid_t pid);

// Every process id listed in /proc; nullopt when /proc cannot be read.
std::optional<std::vector<pid_t>> processIds();

// The members of process group `group` that have not ended; nullopt when
// /proc cannot be read. Group 0 or 1 has no members here.
std::optional<std::vector<ProcStat>> liveGroupMembers(pid_t group);

}  // namespace velmora
