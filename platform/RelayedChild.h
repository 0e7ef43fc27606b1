#pragma once

// Runs a program as a child whose standard output and error come back to us
// through pipes, chunk by chunk as it writes them, while its standard input
// is ours (or /dev/null). This is how the encoder wrapper sits between the
// script and MEncoder: it sees every byte MEncoder prints and passes it on.
//
// The child stays in our process group, so whatever stops or re-prioritises
// the run's encoders reaches it too, and it is sent SIGTERM by the kernel if
// we die first (an orphaned encoder would keep the output file busy).

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "platform/WriteAll.h"  // writeAll, for the relayed output

namespace velmora {

struct RelayOptions {
  std::function<void(std::string_view)> onStdout;
  std::function<void(std::string_view)> onStderr;
  // Called after every wake-up, and at least every `tickInterval` while the
  // child is silent (a throttled publisher flushes here).
  std::function<void()> onTick;
  std::chrono::milliseconds tickInterval{250};
  bool stdinFromNull = false;  // else the child reads our standard input
  // SIGINT, SIGTERM and SIGHUP that we receive while the child runs are
  // passed on to it (it then ends in its own way and we report how).
  bool forwardSignals = false;
  // After each read, wait this long before the next one, so that output
  // written in many small pieces (MEncoder writes one status line per frame)
  // is taken in few wake-ups. A pipe holds 64 KiB, far more than a child
  // prints in such a pause, so the child is not held up. The pause ends early
  // when the pipe is closed or the child ends. 0: read at once.
  std::chrono::milliseconds gatherDelay{0};
  // 0: none. Past it the child is killed (SIGKILL) and the run reports it.
  std::chrono::milliseconds timeout{0};
  // Called with the child's id once it runs the program, before any output
  // is relayed; the id stays the child's until the run returns.
  std::function<void(pid_t)> onStarted;
};

struct RelayedExit {
  int status = 0;           // exit code, or 128 + N when ended by signal N
  int forwardedSignal = 0;  // the last signal passed on to the child, 0 if none
  bool timedOut = false;
};

// Whether a SIGINT, SIGTERM or SIGHUP has been passed on to a child of this
// process: it is being stopped.
bool stopSignalForwarded();

// Runs `program` (an absolute path; never a shell) with `args` as argv[1..].
// Fails when the program cannot be started (the message names it and why).
Result<RelayedExit> runRelayed(const std::string& program, const std::vector<std::string>& args,
                               const RelayOptions& options);

}  // namespace velmora
