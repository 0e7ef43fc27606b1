#pragma once

// Runs several programs at once, at most `slots` at a time, starting them in
// the order given as places free up (a job that waits for another starts
// once that one has ended well, before the jobs after it that are ready
// wait their turn): the segments of a split encode
// (platform/SplitEncode.h). Each child's standard output and error come back
// through pipes to one poll loop, so nothing here needs a thread; standard
// input is /dev/null.
//
// The children stay in our process group, so a Stop that signals the run's
// group reaches every one of them at once, and the kernel sends them SIGTERM
// if we die first. SIGINT, SIGTERM and SIGHUP that reach us while they run
// are passed on to every running child, no further child is started, and
// the outcome names the signal. A child that fails (an exit status other
// than 0, or a signal) ends the others the same way: their work is of no use
// without it.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace velmora {

struct ParallelJob {
  std::string program;  // an absolute path; never a shell
  std::vector<std::string> args;
  std::optional<size_t> after{};  // a job that must have ended well before this one starts
  bool beside = false;            // runs beside the others, in no slot of its own
};

struct ParallelCallbacks {
  // A line of a job's standard output (ended by "\n" or "\r").
  std::function<void(size_t job, std::string_view line)> onOutputLine;
  // A chunk of a job's standard error, as it came.
  std::function<void(size_t job, std::string_view chunk)> onErrorChunk;
  // After every wake-up, and at least every tick while all are silent.
  std::function<void()> onTick;
  // When a job has ended, before any job waiting for it starts; returns the
  // status to count (a job whose work cannot be used fails, e.g. 1).
  std::function<int(size_t job, int status)> onEnd;
  // A job's process runs (its id is the job's until its onEnd).
  std::function<void(size_t job, pid_t pid)> onStarted;
};

struct ParallelOutcome {
  std::vector<int> statuses;     // per job: exit code, 128 + N for signal N, -1 never started
  int signal = 0;                // a signal we passed on, 0 if none
  std::optional<size_t> failed;  // the first job that failed, if one did
  bool allEnded() const;
};

// Fails only when a pipe or a process cannot be made; a program that cannot
// be executed ends with status 127 like any failed job.
Result<ParallelOutcome> runAtOnce(const std::vector<ParallelJob>& jobs, int slots,
                                  const ParallelCallbacks& callbacks,
                                  std::chrono::milliseconds tick = std::chrono::milliseconds(250));

}  // namespace velmora
