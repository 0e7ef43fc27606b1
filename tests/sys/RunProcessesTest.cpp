/*
 * Starts real processes under chosen names and checks which of them RunProcesses finds, signals or
 * renices. Encoder, interpreter and helper share one group, but the helper has another name; the
 * outsider has the encoder's name in a group of its own. A test can thus tell a selection by name
 * from one by group. All four are children of the test, so waitpid both reports their end and
 * reaps them, and an end can be collected once only.
 */
#include "platform/RunProcesses.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Starts `program` ("sleep" under another name) with `seconds`, as a member of
// process group `group` (0: a new group led by the child).
pid_t spawnIn(pid_t group, const std::string& program) {
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, group);
    // Linux names a process after the last part of the path it executes, so the link dir/mencoder
    // to /bin/sleep runs as "mencoder".
    execl(program.c_str(), program.c_str(), "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, group == 0 ? pid : group);  // both sides, so no race on the group
  return pid;
}

std::string commOf(pid_t pid) {
  auto text = test::readFile("/proc/" + std::to_string(pid) + "/comm");
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// exec() changes the name a moment after fork(); wait for it.
void waitForName(pid_t pid, const std::string& name) {
  test::waitUntil([&] { return commOf(pid) == name; }, std::chrono::seconds(10));
  // A fatal assertion leaves just this helper; the caller carries on with the failure recorded.
  ASSERT_EQ(commOf(pid), name);
}

// Reaps `pid` and returns the signal that ended it (0 if it did not end by one
// within a few seconds).
int endingSignal(pid_t pid) {
  int status = 0;
  // waitpid gives 0 while the child runs and its pid once, when it is reaped. A second call for
  // the same pid would wait in vain and return 0.
  if (!test::waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                       std::chrono::seconds(3)))
    return 0;
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Reaps the child if it has ended, so endingSignal can no longer learn its signal afterwards. For
// a child reaped earlier waitpid gives -1, which also counts as not running.
bool stillRunning(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == 0;
}

// Call it for an unreaped child only: a reaped pid may already belong to another process.
void finish(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

class RunProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::makeTempDir("procs");
    for (const char* name : {"mencoder", "mencodersh", "sleeper"})
      fs::create_symlink(fs::path("/bin/sleep"), fs::path(dir) / name);
    // The encoder comes first because its pid is the group the next two join. spawnIn sets the
    // group in the parent too, so it exists before they start.
    encoder = spawnIn(0, dir + "/mencoder");
    interpreter = spawnIn(encoder, dir + "/mencodersh");
    helper = spawnIn(encoder, dir + "/sleeper");
    outsider = spawnIn(0, dir + "/mencoder");
    // Until its exec a child still bears the test program's name, and a selection by name would
    // miss it.
    waitForName(encoder, "mencoder");
    waitForName(interpreter, "mencodersh");
    waitForName(helper, "sleeper");
    waitForName(outsider, "mencoder");
    run.setGroup(encoder);
  }
  void TearDown() override {
    // Children a test has already reaped are skipped here, so no reused pid is killed.
    for (pid_t pid : {encoder, interpreter, helper, outsider})
      if (stillRunning(pid)) finish(pid);
  }

  std::string dir;
  pid_t encoder = 0, interpreter = 0, helper = 0, outsider = 0;
  RunProcesses run;
};

TEST_F(RunProcessesTest, FindsOnlyTheRunsEncoderProcesses) {
  auto found = run.encoderProcesses();
  std::sort(found.begin(), found.end());
  // The interpreter counts as an encoder; the helper drops out by name, the outsider by group.
  // Both lists are sorted because the order found does not matter.
  std::vector<pid_t> expected = {encoder, interpreter};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(run.encoderAlive());
}

TEST_F(RunProcessesTest, EndingTouchesNeitherOtherNamesNorOtherGroups) {
  run.endEncoders();
  EXPECT_EQ(endingSignal(encoder), SIGKILL);
  EXPECT_EQ(endingSignal(interpreter), SIGKILL);
  EXPECT_FALSE(run.encoderAlive());
  EXPECT_TRUE(stillRunning(helper));
  EXPECT_TRUE(stillRunning(outsider));

  run.askRunToClose();  // the whole group, whatever the names
  EXPECT_EQ(endingSignal(helper), SIGTERM);
  EXPECT_TRUE(stillRunning(outsider));
}

TEST_F(RunProcessesTest, EndedButUnreapedEncodersDoNotCountAsAlive) {
  // Neither is reaped here, so both stay in /proc with name and group; encoderAlive must go by
  // their state.
  kill(encoder, SIGKILL);
  kill(interpreter, SIGKILL);
  // Zombies until reaped below.
  EXPECT_TRUE(test::waitUntil([&] { return !run.encoderAlive(); }, std::chrono::seconds(10)));
}

TEST_F(RunProcessesTest, ForcingTheRunKillsTheWholeGroup) {
  run.forceRunToQuit();
  EXPECT_EQ(endingSignal(encoder), SIGKILL);
  EXPECT_EQ(endingSignal(interpreter), SIGKILL);
  EXPECT_EQ(endingSignal(helper), SIGKILL);
  EXPECT_TRUE(stillRunning(outsider));
}

TEST_F(RunProcessesTest, PriorityReachesEveryEncoderOfTheRun) {
  for (auto p : {EncoderPriority::Idle, EncoderPriority::High, EncoderPriority::Normal}) {
    SCOPED_TRACE(niceValue(p));
    if (p == EncoderPriority::High && geteuid() != 0) continue;  // needs the right
    EXPECT_EQ(run.setEncoderPriority(p), PriorityOutcome::Applied);
    errno = 0;
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(encoder)), niceValue(p));
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(interpreter)), niceValue(p));
  }
  // The others keep the priority they were started with: this test's own.
  errno = 0;
  // Niceness passes through fork and exec, so the test's own value is the one the helper and
  // outsider began with.
  const int ours = getpriority(PRIO_PROCESS, 0);
  run.setEncoderPriority(EncoderPriority::Idle);
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(helper)), ours);
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(outsider)), ours);
}

TEST_F(RunProcessesTest, NoGroupMeansNothingIsTouched) {
  // Passed on to kill() as a negated group, 0 would reach the test's own group, 1 nearly all
  // processes and -5 the process 5. setGroup therefore turns each into 0, meaning no group.
  for (pid_t group : {0, 1, -5}) {
    RunProcesses none;
    none.setGroup(group);
    EXPECT_EQ(none.group(), 0);
    EXPECT_FALSE(none.encoderAlive());
    EXPECT_EQ(none.setEncoderPriority(EncoderPriority::Idle), PriorityOutcome::NoProcess);
    none.endEncoders();
    none.askRunToClose();
    none.forceRunToQuit();
  }
  EXPECT_TRUE(stillRunning(encoder));
  EXPECT_TRUE(stillRunning(outsider));
}

}  // namespace
}  // namespace velmora
