/*
 * Holds the settings store's write lock from a separate sqlite3 shell fed through a pipe. The
 * constructor opens the store, starts the shell, sends the statement and polls until a write probe
 * reports busy; release() closes the pipe and reaps the shell.
 */
#include "tests/support/HeldStoreProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/SqliteStore.h"
#include "tests/support/Wait.h"

extern char** environ;

namespace velmora::test {

HeldStoreProcess::HeldStoreProcess() {
  const std::string path = SqliteStore::userStorePath();
  SqliteStore::openUserStore();  // the file, in WAL mode
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"sqlite3", "-batch", path.c_str(), nullptr};
  const int spawned =
      posix_spawnp(&pid_, "sqlite3", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[0]);
  // Stays open while the lock is wanted: at end of input the shell would exit.
  input_ = pipeEnds[1];
  if (spawned != 0) {
    pid_ = -1;
    return;
  }
  const char begin[] = "BEGIN IMMEDIATE;\n";
  // A full write only shows that the text is in the pipe, not that the shell ran it, hence the
  // probe below.
  if (::write(input_, begin, sizeof begin - 1) != static_cast<ssize_t>(sizeof begin - 1)) return;
  SqliteStore probe(path);
  held_ = waitUntil([&] { return probe.probeWrite() == SqliteStore::WriteAccess::Busy; });
}

HeldStoreProcess::~HeldStoreProcess() { release(); }

void HeldStoreProcess::release() {
  if (input_ >= 0) ::close(input_);  // the shell ends, its transaction rolled back
  input_ = -1;
  // Each poll tries to reap the shell without blocking; one that outlasts the wait is killed. The
  // resets let release() run again from the destructor.
  if (pid_ > 0 && !waitUntil([&] { return ::waitpid(pid_, nullptr, WNOHANG) == pid_; })) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
  held_ = false;
}

}  // namespace velmora::test
