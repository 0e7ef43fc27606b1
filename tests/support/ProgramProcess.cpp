/*
 * Starts programs, waits for their end under a time limit, and reads /proc to see whether a
 * program still has children. The pid from spawnLogged goes to identificationEnded, which only
 * watches it, and to exitStatusWithin, which reaps it. The latter must therefore come last and
 * once per pid, since the system may reuse the number afterwards.
 */
#include "tests/support/ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/Wait.h"

extern char** environ;

namespace velmora::test {
namespace {

// The result borrows the strings' buffers, so `texts` must outlive it unchanged. The closing null
// is how the spawn call finds the end of the list.
std::vector<char*> pointers(const std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (const std::string& text : texts) result.push_back(const_cast<char*>(text.c_str()));
  result.push_back(nullptr);
  return result;
}

}  // namespace

pid_t spawnLogged(const std::vector<std::string>& argv, const std::string& log,
                  const std::vector<std::string>& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Runs in the child after the open above, so output and errors share one file offset and do not
  // overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args = pointers(argv);
  std::vector<char*> env = pointers(environment);
  pid_t pid = -1;
  // Reports failure by a nonzero return value. `argv` must hold at least the program, as args[0]
  // is its name.
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(),
                   environment.empty() ? environ : env.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int exitStatusWithin(pid_t pid, std::chrono::milliseconds limit) {
  int status = 0;
  // With WNOHANG, waitpid gives 0 while the program runs, so only its own pid means it ended. Past
  // the limit, the second waitpid blocks until the killed program is reaped, leaving no zombie.
  if (!waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shellOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

std::string xSessionScript() { return VELMORA_SOURCE_DIR "/tests/support/x-session.sh"; }

namespace {

// Whether a process whose parent is `parent` runs (/proc/<pid>/stat's
// fourth field; the name in parentheses may hold blanks).
bool hasChild(pid_t parent) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may vanish after it was listed; its text is then empty and the missing ")" skips
    // it.
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Searched from the end because the name may itself hold a ")": "42 (a) b) S 7" leaves " S 7",
    // state S and parent 7.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    long ppid = 0;
    // A zombie has ended and only waits for its parent, so it does not count as running.
    if (fields >> state >> ppid && ppid == parent && state != "Z") return true;
  }
  return false;
}

}  // namespace

bool identificationEnded(pid_t program, const std::string& workDir,
                         std::chrono::milliseconds limit) {
  return waitUntil(
      [&] {
        // Without the log, having no child may just mean that nothing has started yet. `workDir`
        // must end in "/", as the name is appended directly.
        if (!std::filesystem::exists(workDir + "log.txt") || hasChild(program)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        return !hasChild(program);
      },
      limit);
}

}  // namespace velmora::test
