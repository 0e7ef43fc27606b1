/*
 * Powers the machine off by running systemctl, waits for it to end, and reports success only for
 * exit status 0.
 */
#include <spawn.h>
#include <sys/wait.h>

#include "platform/PowerOff.h"

extern char** environ;

namespace velmora {

Status SystemPowerOff::powerOff() {
  // Writable arrays, because posix_spawnp takes argv as non-const char pointers.
  char program[] = "systemctl";
  char verb[] = "poweroff";
  char* argv[] = {program, verb, nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
    return fail("systemctl could not be started");
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return fail("the system refused to power off");
  return Status::success();
}

}  // namespace velmora
