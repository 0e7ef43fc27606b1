// One run at a time per user: the run lock is exclusive between processes,
// released however its holder ends, and never inherited by the programs a
// run starts.

#include "platform/RunLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Runs `body` in a child process and returns its exit status.
template <typename Body>
int inChild(Body body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RunLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  const std::string path = test::makeTempDir("lock") + "/sub/run.lock";
  auto first = RunLock::acquire(path);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_TRUE(first->held());

  // Another process (flock locks belong to the open file, so a child opening
  // the file anew is a second holder).
  EXPECT_EQ(inChild([&] {
              auto second = RunLock::acquire(path);
              return !second.ok() && second.error() == RunLock::kBusyMessage ? 0 : 1;
            }),
            0);

  first->release();
  EXPECT_FALSE(first->held());
  EXPECT_EQ(inChild([&] { return RunLock::acquire(path).ok() ? 0 : 1; }), 0);
}

TEST(RunLockTest, LockEndsWithItsHolderAndIsNotInherited) {
  const std::string path = test::makeTempDir("lock") + "/run.lock";
  // The holder tells through a pipe when it holds the lock, so the test never
  // probes the lock while the holder is still taking it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // A holder that is killed without any clean-up.
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::close(ready[0]);
    auto lock = RunLock::acquire(path);
    if (!lock.ok()) ::_exit(1);
    // A program started by the run: it must not keep the lock alive. The
    // holder waits until it has exec'd (the close-on-exec pipe reads end of
    // file then); before its exec a forked child shares every descriptor.
    int execd[2];
    if (::pipe2(execd, O_CLOEXEC) != 0) ::_exit(4);
    if (::fork() == 0) {
      ::execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
      ::_exit(2);
    }
    ::close(execd[1]);
    char ignored;
    while (::read(execd[0], &ignored, 1) > 0) {
    }
    const char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
    ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the holder could not take the lock";
  ::close(ready[0]);
  EXPECT_FALSE(RunLock::acquire(path).ok());
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(RunLock::acquire(path).ok()) << "the sleeping grandchild does not hold it";
}

TEST(RunLockTest, DefaultPathIsInTheUsersRuntimeFolder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(RunLock::defaultPath(), std::string(runtime) + "/velmora/run.lock");
  EXPECT_TRUE(RunLock::acquire().ok());
}

TEST(RunLockTest, ALinkAtTheLocksNameIsNotFollowed) {
  const std::string dir = test::makeTempDir("lock");
  const std::string target = dir + "/elsewhere";
  ASSERT_EQ(::symlink(target.c_str(), (dir + "/run.lock").c_str()), 0);
  EXPECT_FALSE(RunLock::acquire(dir + "/run.lock").ok());
  EXPECT_FALSE(test::fileExists(target));
}

}  // namespace
}  // namespace velmora
