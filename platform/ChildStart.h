#pragma once

// The first steps of a child between fork and exec, shared by the programs
// that start encoders and players. Only async-signal-safe calls: the parent
// may have threads, and one of them may hold the allocator's lock.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace velmora {

// The child ends with `parent` (SIGTERM when it dies; at once when it died
// before that took effect), and starts with the default action for the
// signals a parent ignores or handles (SIGPIPE while relaying, the stop
// signals) and none blocked, as a program started fresh.
inline void startChildOf(pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::_exit(127);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace velmora
