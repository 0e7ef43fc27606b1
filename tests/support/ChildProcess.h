#pragma once

// Runs a piece of a test in a child process of its own, as a second process
// would: locks, signals and file descriptors are then another process's.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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

// Starts `program` with `argument` and returns its id once it runs, or -1.
// Between fork and exec a child still shares every descriptor of its parent
// (and the locks held through them), so this returns only after the exec,
// which also closes the write end of a close-on-exec pipe: its reader sees
// the end of file then.
inline pid_t startProgramAfterItsExec(const char* program, const char* argument) {
  int execed[2];
  if (::pipe2(execed, O_CLOEXEC) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(program, program, argument, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(execed[1]);
  char byte = 0;
  while (::read(execed[0], &byte, 1) < 0 && errno == EINTR) {
  }
  ::close(execed[0]);
  return child;
}

}  // namespace velmora::test
