/*
 * Starts the composer as a child process with the message fields as arguments, then polls for its
 * exit until a time limit. An early exit gives the result from its status; a child that outlasts
 * the limit counts as having taken the message.
 */
#include "dialogs/XdgMailHandOff.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QStandardPaths>
#include <QString>
#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace velmora {
namespace {

constexpr int kHandedOver = 0;
constexpr int kGeneralFailure = 2;
constexpr int kInvalidRecipients = 25;
constexpr int kNotSupported = 26;

// Returns the child's process id, or -1 when it could not start. No shell is involved, so quotes
// and line breaks in the subject or note reach the program unchanged.
pid_t spawnQuietly(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child gets /dev/null for its three standard streams, so it neither reads Velmora's input
  // nor writes into its output.
  for (int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  std::vector<char*> args;
  // The pointers borrow from `argv`, which must stay unchanged until the spawn call returns.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

int XdgMailHandOff::send(const MailMessage& message) {
  const std::string& to = message.recipientAddress;
  if (to.empty() || to.front() == '-') return kInvalidRecipients;
  const QString path = QStandardPaths::findExecutable(QString::fromStdString(program_));
  if (path.isEmpty()) return kNotSupported;

  std::vector<std::string> argv = {path.toStdString(), "--utf8", "--subject",
                                   message.subject,    "--body", message.note};
  if (!message.attachment.empty()) argv.insert(argv.end(), {"--attach", message.attachment});
  argv.push_back(to);
  const pid_t pid = spawnQuietly(argv);
  if (pid < 0) return kNotSupported;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
  int status = 0;
  // With WNOHANG, waitpid gives 0 while the child still runs, so the loop ends once it has exited.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      // The composer holds the message; it is reaped whenever it ends.
      std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
      return kHandedOver;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kHandedOver : kGeneralFailure;
}

}  // namespace velmora
