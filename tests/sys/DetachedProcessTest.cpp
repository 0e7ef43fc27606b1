/*
 * Starts real shell processes with startDetached and judges them by the files they leave in their
 * folder, since a process that is not a child cannot be waited for. Reports are written under a
 * temporary name and then renamed, so the polling in waitForFile never meets a half-written one.
 */
#include "platform/DetachedProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "core/Text.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// Gives an empty string when nothing arrived within 5 seconds, so the caller's own check fails
// instead of hanging.
std::string waitForFile(const std::string& path) {
  test::waitUntil([&] { return !trim(test::readFile(path)).empty(); }, 5s);
  return trim(test::readFile(path));
}

TEST(DetachedProcessTest, RunsInItsFolderInItsOwnGroupAndIsNotOurChild) {
  // The final `exec` keeps the shell's pid for the sleep, so the reported process is still alive
  // and still leads its group when the checks below run.
  const std::string dir = test::makeTempDir("detached");
  // Reports its pid, group and folder, then waits to be ended.
  auto started = startDetached({.argv = {"/bin/sh", "-c",
                                         "echo $$ $(ps -o pgid= -p $$) $(pwd) > report.tmp && "
                                         "mv report.tmp report; exec sleep 30"},
                                .directory = dir,
                                .ownProcessGroup = true});
  ASSERT_TRUE(started.ok()) << started.error();
  const pid_t pid = *started;
  const auto words = split(waitForFile(dir + "/report"), ' ');
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ(words[0], std::to_string(pid));
  EXPECT_EQ(trim(words[1]), std::to_string(pid));  // leader of its own group
  EXPECT_EQ(words.back(), dir);
  EXPECT_EQ(::getpgid(pid), pid);
  // Not our child: nothing for us to reap, ever.
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
  // ECHILD shows that waitpid failed because there is no such child; errno must be read before
  // another call can change it.
  EXPECT_EQ(errno, ECHILD);
  // The negative pid signals the whole group, ending the 30-second sleep early.
  EXPECT_EQ(::kill(-pid, SIGKILL), 0);
}

TEST(DetachedProcessTest, ArgumentsArriveWordForWord) {
  const std::string dir = test::makeTempDir("detached");
  // Quotes, a variable, backticks and a semicolon would all change if a shell parsed this word on
  // the way. Here "sh" fills $0 and the word arrives as $1, which printf writes without a newline.
  const std::string odd = "it's $HOME `x` \"q\" ; rm -rf /";
  auto started = startDetached(
      {.argv = {"/bin/sh", "-c", "printf '%s' \"$1\" > arg.tmp && mv arg.tmp arg", "sh", odd},
       .directory = dir,
       .ownProcessGroup = false});
  ASSERT_TRUE(started.ok()) << started.error();
  EXPECT_EQ(waitForFile(dir + "/arg"), odd);
}

TEST(DetachedProcessTest, FailuresNameTheProgram) {
  // A program that cannot be run has to be reported to the caller, not lost in the detached
  // process.
  auto missing = startDetached(
      {.argv = {"/nonexistent/VidIzo", "-e"}, .directory = "", .ownProcessGroup = false});
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("/nonexistent/VidIzo"), std::string::npos);

  auto badFolder = startDetached(
      {.argv = {"/bin/true"}, .directory = "/nonexistent/folder", .ownProcessGroup = false});
  EXPECT_FALSE(badFolder.ok());

  // An empty argument list names no program to start.
  EXPECT_FALSE(startDetached({}).ok());
}

}  // namespace
}  // namespace velmora
