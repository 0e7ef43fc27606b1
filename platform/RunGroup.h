#pragma once

// The process group of the running job script.
//
// The step runner's script form makes itself the leader of a process group of
// its own (or keeps the one its starter gave it); the script's interpreter and
// every encoder, step-runner call and pipe the script starts belong to it. The
// group id (the runner's process id) is recorded in the working directory
// (file "velmoraRun.pgid", the decimal id and a newline) while the script
// runs, so the interface can end exactly that run, and nothing else, with one
// signal to the group.
//
// The record is removed when the script ends normally. A record left behind
// (the runner was killed with its group) is recognised as stale: find()
// accepts a group only while it has a live member whose name contains
// "mencoder" (the interpreter "mencodersh" or the encoder) that is the
// user's own and works in this working directory. Linux does not hand out a
// group's id to a new process while the group has members, so a group that
// passes is still this run's; a group that took up the id of a run long
// gone, even one running an encoder, is not named.

#include <sys/types.h>

#include <optional>
#include <string>

namespace velmora {

class RunGroup {
 public:
  static const std::string& fileName();  // "velmoraRun.pgid"
  // Path of the record in `workDir` (with or without trailing "/").
  static std::string recordPath(const std::string& workDir);

  // Records `group`, replacing any earlier record in one step (a reader sees
  // the old or the new id, never half of one). False when it cannot be written.
  static bool record(const std::string& workDir, pid_t group);
  // Removes the record if it still names `group` (the next task's runner may
  // already have written its own).
  static void forget(const std::string& workDir, pid_t group);

  // The recorded id, alive or not; nullopt when there is no readable record.
  static std::optional<pid_t> recorded(const std::string& workDir);
  // The recorded group when it is still a live run group (see above).
  static std::optional<pid_t> find(const std::string& workDir);
  // Removes a record that names no live run group (a stopped run's).
  static void forgetStale(const std::string& workDir);
  // Sends `signal` (SIGTERM, SIGKILL, ...) to every process of the live run
  // group. False when there is none.
  static bool signal(const std::string& workDir, int signal);
};

}  // namespace velmora
