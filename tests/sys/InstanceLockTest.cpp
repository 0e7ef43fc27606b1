// One window program per working directory: the instance lock is exclusive between
// processes, released however its holder ends, and never carried by the
// programs the window starts.

#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using test::inChild;

int heldInChild(const std::string& path) {
  return inChild([&] {
    auto lock = InstanceLock::acquire(path);
    return !lock.ok() ? 2 : lock->held() ? 1 : 0;
  });
}

TEST(InstanceLockTest, ASecondInstanceFindsTheLockTaken) {
  const std::string path = InstanceLock::pathIn(test::makeTempDir("work"));
  // No file yet, then a file whose holder is gone: both are free.
  EXPECT_EQ(heldInChild(path), 1);
  auto first = InstanceLock::acquire(path);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_TRUE(first->held());
  EXPECT_EQ(heldInChild(path), 0);
  InstanceLock moved = std::move(first.value());
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(heldInChild(path), 0);
}

TEST(InstanceLockTest, AKilledHolderLeavesNoStaleLockAndChildrenDoNotCarryIt) {
  const std::string path = InstanceLock::pathIn(test::makeTempDir("work") + "/");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::close(ready[0]);
    auto lock = InstanceLock::acquire(path);
    if (!lock.ok() || !lock->held()) ::_exit(1);
    // A program the holder starts, still running after the holder is gone;
    // reported once it runs (before its exec it shares the lock).
    const pid_t program = test::startProgramAfterItsExec("/bin/sleep", "30");
    if (program < 0) ::_exit(1);
    if (::write(ready[1], &program, sizeof program) != sizeof program) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  pid_t program = 0;
  ASSERT_EQ(::read(ready[0], &program, sizeof program), static_cast<ssize_t>(sizeof program));
  ::close(ready[0]);
  EXPECT_EQ(heldInChild(path), 0);

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // The program lives on; the lock does not.
  EXPECT_EQ(::kill(program, 0), 0);
  EXPECT_EQ(heldInChild(path), 1);
  ::kill(program, SIGKILL);
}

TEST(InstanceLockTest, ALockThatCannotBeOpenedIsAnError) {
  const std::string file = test::makeTempDir("work") + "/not-a-folder";
  test::writeFile(file, "x");
  EXPECT_FALSE(InstanceLock::acquire(InstanceLock::pathIn(file)).ok());
  const std::string work = test::makeTempDir("work");
  ASSERT_EQ(::symlink((work + "/elsewhere").c_str(), InstanceLock::pathIn(work).c_str()), 0);
  EXPECT_FALSE(InstanceLock::acquire(InstanceLock::pathIn(work)).ok()) << "a link is not followed";
  EXPECT_FALSE(test::fileExists(work + "/elsewhere"));
}

}  // namespace
}  // namespace velmora
