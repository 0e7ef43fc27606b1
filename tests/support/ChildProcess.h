#pragma once

// Runs a piece of a test in a child process of its own, as a second process
// would: locks, signals and file descriptors are then another process's.

#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

// Runs `body` in a forked child and returns the child's exit status (what
// `body` returned), or -1 when it ended by a signal.
template <typename Body>
int inChild(Body body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace velmora::test
