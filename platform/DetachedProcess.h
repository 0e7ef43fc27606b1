#pragma once

// Starting a program that the caller neither waits for nor keeps as a child:
// the step runner of a job and the player. The program is started through a
// short-lived intermediate process, so it becomes a child of the system's
// reaper and never lingers as a zombie of the interface, however long the
// interface goes on without looking at it.
//
// No shell is involved: `argv` reaches the program word for word. Standard
// input, output and error are /dev/null (the program runs hidden; whatever it
// has to say goes to its own log files). The usual signal dispositions and an
// empty signal mask are restored, whatever the caller had set.

#include <sys/types.h>

#include <string>
#include <vector>

#include "core/Result.h"

namespace velmora {

struct DetachedStart {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string directory;          // current directory of the program ("" = the caller's)
  // Makes the program the leader of a new process group (its id = its pid),
  // so that everything it starts can be ended with one signal to the group,
  // and nothing outside it.
  bool ownProcessGroup = false;
};

// Starts the program and returns its process id once the program has been
// executed. Fails, naming the program and the reason, when it could not be
// executed (missing, not executable, the directory does not exist).
Result<pid_t> startDetached(const DetachedStart& start);

}  // namespace velmora
