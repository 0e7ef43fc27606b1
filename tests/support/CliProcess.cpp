/*
 * Starts velmora-cli with posix_spawn, its output sent to two files, then waits for it and reads
 * those files back. runCli does both halves in a fresh temporary directory; a test that has to act
 * while the program runs calls spawnCli and finishCli itself, with the same two paths. The wait in
 * finishCli also reaps the child, so each started process should be finished once.
 */
#include "tests/support/CliProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/TestEnvironment.h"

extern char** environ;

namespace velmora::test {

std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    // The "=" belongs to the prefix, so changing TMP leaves TMPDIR alone. Removing the old entry
    // first also keeps a set name from appearing twice.
    std::erase_if(entries, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
    if (change.find('=') != std::string::npos) entries.push_back(change);
  }
  return entries;
}

pid_t spawnCli(const std::vector<std::string>& args, const std::string& outPath,
               const std::string& errPath, const std::vector<std::string>& environmentChanges) {
  std::vector<std::string> environment = environmentWith(environmentChanges);
  std::vector<char*> envp;
  // envp, like argv below, only points into the strings, so the vectors holding them must stay
  // alive and unchanged until posix_spawn returns.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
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
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number rather than -1, so any value but 0 means there is no child
  // to wait for.
  return spawned == 0 ? pid : -1;
}

CliResult finishCli(pid_t pid, const std::string& outPath, const std::string& errPath) {
  CliResult result;
  int status = 0;
  // A failed start must not reach waitpid, where -1 means any child; the status then stays -1.
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

CliResult runCli(const std::vector<std::string>& args,
                 const std::vector<std::string>& environmentChanges) {
  const std::string dir = makeTempDir("cli-run");
  const pid_t pid = spawnCli(args, dir + "/out", dir + "/err", environmentChanges);
  return finishCli(pid, dir + "/out", dir + "/err");
}

std::string cliWorkDir() {
  // TMPDIR must be set, as a std::string cannot be built from null. It is read from this process,
  // so a TMPDIR passed as an environment change does not show here.
  return std::string(std::getenv("TMPDIR")) + "/velmora-" + std::to_string(::getuid()) + "/";
}

}  // namespace velmora::test
