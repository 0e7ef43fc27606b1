// One run at a time per working directory: the run lock is exclusive
// between processes, found in the working directory whatever a process's
// environment, released however its holder ends, and never inherited by the
// programs a run starts.

#include "platform/RunLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using test::inChild;

TEST(RunLockTest, SecondHolderIsRefusedUntilTheFirstLetsGoAndLearnsWhoHoldsIt) {
  const std::string work = test::makeTempDir("work");
  auto first = RunLock::tryAcquire(work, "the window, process 42");
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_TRUE(first->held());
  EXPECT_TRUE(test::fileExists(work + "/velmoraRun.lock"));

  // Another process (flock locks belong to the open file, so a child opening
  // the file anew is a second holder).
  EXPECT_EQ(inChild([&] {
              auto second = RunLock::tryAcquire(work + "/", "velmora-cli");
              return !second.ok() && RunLock::isBusy(second.error()) &&
                             second.error().find("(the window, process 42)") != std::string::npos
                         ? 0
                         : 1;
            }),
            0);

  first->release();
  EXPECT_FALSE(first->held());
  EXPECT_EQ(inChild([&] { return RunLock::tryAcquire(work, "velmora-cli").ok() ? 0 : 1; }), 0);
}

TEST(RunLockTest, LockLivesInTheWorkingFolderWhateverTheEnvironment) {
  const std::string work = test::makeTempDir("work");
  EXPECT_EQ(RunLock::pathIn(work), work + "/velmoraRun.lock");
  EXPECT_EQ(RunLock::pathIn(work + "/"), work + "/velmoraRun.lock");
  auto held = RunLock::tryAcquire(work, "first run");
  ASSERT_TRUE(held.ok()) << held.error();
  // A second front end started with another runtime folder, or none, shares
  // the working directory and must see the lock.
  const std::string elsewhere = test::makeTempDir("runtime");
  for (const char* runtime : {elsewhere.c_str(), static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(inChild([&] {
                if (runtime)
                  ::setenv("XDG_RUNTIME_DIR", runtime, 1);
                else
                  ::unsetenv("XDG_RUNTIME_DIR");
                auto second = RunLock::tryAcquire(work, "second run");
                return !second.ok() && RunLock::isBusy(second.error()) ? 0 : 1;
              }),
              0)
        << (runtime ? runtime : "no runtime folder");
  }
}

TEST(RunLockTest, AcquireWaitsForTheHolder) {
  const std::string work = test::makeTempDir("work");
  // Holder and waiter are both children: a forked child shares its parent's
  // open files, and with them the parent's lock.
  int ready[2], release[2], got[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  ASSERT_EQ(::pipe(got), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    auto lock = RunLock::tryAcquire(work, "first run");
    const char byte = lock.ok() ? 1 : 0;
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    char ignored;
    (void)::read(release[0], &ignored, 1);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1) << "the holder could not take the lock";
  const pid_t waiter = ::fork();
  if (waiter == 0) {
    auto lock = RunLock::acquire(work, "waiting run");
    const char result = lock.ok() ? 1 : 0;
    ::_exit(::write(got[1], &result, 1) == 1 ? 0 : 1);
  }
  ::close(got[1]);
  ::fcntl(got[0], F_SETFL, O_NONBLOCK);
  EXPECT_EQ(::read(got[0], &byte, 1), -1) << "the waiter must not have the lock yet";
  ASSERT_EQ(::write(release[1], "x", 1), 1);
  ::fcntl(got[0], F_SETFL, 0);
  ASSERT_EQ(::read(got[0], &byte, 1), 1);
  EXPECT_EQ(byte, 1);
  ::waitpid(holder, nullptr, 0);
  ::waitpid(waiter, nullptr, 0);
  for (int fd : {ready[0], ready[1], release[0], release[1], got[0]}) ::close(fd);
}

TEST(RunLockTest, LockEndsWithItsHolderAndIsNotInherited) {
  const std::string work = test::makeTempDir("work");
  // The holder tells through a pipe when it holds the lock, so the test never
  // probes the lock while the holder is still taking it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // A holder that is killed without any clean-up.
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::close(ready[0]);
    auto lock = RunLock::tryAcquire(work, "killed run");
    if (!lock.ok()) ::_exit(1);
    // A program started by the run: it must not keep the lock alive
    // (reported once it runs: before its exec it shares the lock).
    if (test::startProgramAfterItsExec("/bin/sleep", "5") < 0) ::_exit(4);
    const char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
    ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the holder could not take the lock";
  ::close(ready[0]);
  EXPECT_FALSE(RunLock::tryAcquire(work, "test").ok());
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(RunLock::tryAcquire(work, "test").ok()) << "the sleeping grandchild does not hold it";
}

TEST(RunLockTest, ALinkAtTheLocksNameIsNotFollowed) {
  const std::string dir = test::makeTempDir("lock");
  const std::string target = dir + "/elsewhere";
  ASSERT_EQ(::symlink(target.c_str(), RunLock::pathIn(dir).c_str()), 0);
  EXPECT_FALSE(RunLock::tryAcquire(dir, "test").ok());
  EXPECT_FALSE(test::fileExists(target));
}

}  // namespace
}  // namespace velmora
