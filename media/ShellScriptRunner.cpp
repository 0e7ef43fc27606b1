/*
 * Runs a script in a child process and polls for its end up to a deadline. The child leads its own
 * process group, so on timeout one signal ends it and whatever it started in that group. A missing
 * interpreter, a failed fork, a timeout and exit status 127 give an error; other endings count as
 * success.
 */
#include "media/ShellScriptRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/ScriptWriter.h"

namespace velmora {
namespace {

// Child side of the fork: only async-signal-safe calls until exec.
[[noreturn]] void execInFolder(const std::string& folder, const std::vector<char*>& argv) {
  ::setpgid(0, 0);
  const int none = ::open("/dev/null", O_RDWR);
  if (none >= 0) {
    ::dup2(none, 0);
    ::dup2(none, 1);
    ::dup2(none, 2);
  }
  if (::chdir(folder.c_str()) == 0) ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Zero from waitpid means the child still runs and gives false.
bool reaped(pid_t pid, int& status) {
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    if (done < 0 && errno == EINTR) continue;
    return done < 0;  // ECHILD: someone else reaped it; nothing to wait for
  }
}

}  // namespace

Status ShellScriptRunner::runScript(const std::string& workDir, const std::string& scriptName) {
  std::string interpreter = workFilePath(workDir, kInterpreter);
  if (::access(interpreter.c_str(), X_OK) != 0)
    return fail("The command interpreter " + interpreter +
                " is missing: the working directory was not prepared.");
  std::string script = scriptName;
  // Built before the fork, since the child must not allocate memory; its pointers lead into the
  // two local strings.
  std::vector<char*> argv{interpreter.data(), script.data(), nullptr};
  const pid_t pid = ::fork();
  if (pid < 0) return fail("Could not start " + interpreter + ".");
  if (pid == 0) execInFolder(workDir, argv);
  ::setpgid(pid, pid);  // also from here, so the group exists before any kill

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
  int status = 0;
  while (!reaped(pid, status)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(-pid, SIGKILL);
      // Collects the killed child so that no zombie stays behind; a signal that interrupts the
      // wait only repeats it.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return fail("The player did not finish within " + std::to_string(timeoutSeconds_) +
                  " seconds and was stopped.");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // 127 comes from the child's own _exit when chdir or exec fails, and from the shell when a
  // command is not found.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    return fail("The script " + scriptName + " in " + workDir +
                " could not run its program (the interpreter or the player is missing).");
  return Status::success();
}

}  // namespace velmora
