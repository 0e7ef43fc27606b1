#include "tests/support/CliProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/TestEnvironment.h"

extern char** environ;

namespace velmora::test {

pid_t spawnCli(const std::vector<std::string>& args, const std::string& outPath,
               const std::string& errPath) {
  std::vector<std::string> words{binDir() + "/velmora-cli"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

CliResult finishCli(pid_t pid, const std::string& outPath, const std::string& errPath) {
  CliResult result;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

CliResult runCli(const std::vector<std::string>& args) {
  const std::string dir = makeTempDir("cli-run");
  const pid_t pid = spawnCli(args, dir + "/out", dir + "/err");
  return finishCli(pid, dir + "/out", dir + "/err");
}

std::string cliWorkDir() {
  return std::string(std::getenv("TMPDIR")) + "/velmora-" + std::to_string(::getuid()) + "/";
}

}  // namespace velmora::test
