#include "platform/RunGroup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

// A stand-in for the script's interpreter: /bin/sh running under the name
// "mencodersh" as the leader of its own group, with a second process in it.
pid_t startFakeRun(const std::string& dir) {
  const std::string interpreter = dir + "/mencodersh";
  (void)::symlink("/bin/sh", interpreter.c_str());
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execl(interpreter.c_str(), "mencodersh", "-c", "sleep 30 & echo $! > bg.txt; sleep 30; wait",
            nullptr);
    ::_exit(127);
  }
  ::setpgid(child, child);
  return child;
}

// Waits (ten seconds at most) until the interpreter runs under its own name.
void waitForInterpreterName(pid_t interpreter) {
  test::waitUntil([&] {
    return test::readFile("/proc/" + std::to_string(interpreter) + "/comm") == "mencodersh\n";
  });
}

// Gone, or a zombie that nobody reaped yet (the container's first process
// may not reap orphans).
bool isDeadProcess(const std::string& pid) {
  const std::string stat = test::readFile("/proc/" + pid + "/stat");
  const size_t close = stat.rfind(')');
  return stat.empty() || (close != std::string::npos && stat.compare(close, 3, ") Z") == 0);
}

bool endsWithin(pid_t child, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (::waitpid(child, nullptr, WNOHANG) == child) return true;
    ::usleep(50000);
  }
  return false;
}

TEST(RunGroup, RecordIsReplacedWholeAndForgottenOnlyByItsOwner) {
  const std::string dir = test::makeTempDir("rungroup");
  EXPECT_EQ(RunGroup::recorded(dir), std::nullopt);
  EXPECT_EQ(RunGroup::recordPath(dir + "/"), dir + "/velmoraRun.pgid");

  ASSERT_TRUE(RunGroup::record(dir, 4242));
  EXPECT_EQ(test::readFile(dir + "/velmoraRun.pgid"), "4242\n");
  ASSERT_TRUE(RunGroup::record(dir + "/", 4343));  // the next task's run
  EXPECT_EQ(RunGroup::recorded(dir), 4343);

  RunGroup::forget(dir, 4242);  // the previous run ending late
  EXPECT_EQ(RunGroup::recorded(dir), 4343);
  RunGroup::forget(dir, 4343);
  EXPECT_FALSE(test::fileExists(dir + "/velmoraRun.pgid"));

  for (const char* bad : {"", "abc\n", "0\n", "1\n", "-5\n"}) {
    test::writeFile(dir + "/velmoraRun.pgid", bad);
    EXPECT_EQ(RunGroup::recorded(dir), std::nullopt) << bad;
  }
}

TEST(RunGroup, RecordNeverWritesThroughALink) {
  const std::string dir = test::makeTempDir("rungroup");
  const std::string victim = test::makeTempDir("victim") + "/precious.txt";
  test::writeFile(victim, "precious");
  // At the record's name and at the name a record could be prepared under.
  for (const std::string& name :
       {RunGroup::recordPath(dir),
        RunGroup::recordPath(dir) + "." + std::to_string(::getpid()) + ".tmp"})
    ASSERT_EQ(::symlink(victim.c_str(), name.c_str()), 0);
  ASSERT_TRUE(RunGroup::record(dir, 4242));
  EXPECT_EQ(test::readFile(victim), "precious");
  EXPECT_EQ(RunGroup::recorded(dir), 4242);
}

TEST(RunGroup, StaleOrForeignGroupsAreNeverSignalled) {
  const std::string dir = test::makeTempDir("rungroup");
  // A group that no longer exists.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  ASSERT_TRUE(RunGroup::record(dir, gone));
  EXPECT_EQ(RunGroup::find(dir), std::nullopt);
  EXPECT_FALSE(RunGroup::signal(dir, SIGTERM));

  // A live group without the script's interpreter or encoder in it, as a
  // reused id could name: never signalled.
  const pid_t foreign = ::fork();
  if (foreign == 0) {
    ::setpgid(0, 0);
    ::execlp("sleep", "sleep", "30", nullptr);
    ::_exit(127);
  }
  ::setpgid(foreign, foreign);
  ASSERT_TRUE(RunGroup::record(dir, foreign));
  ::usleep(100000);
  EXPECT_EQ(RunGroup::find(dir), std::nullopt);
  EXPECT_FALSE(RunGroup::signal(dir, SIGTERM));
  EXPECT_EQ(::waitpid(foreign, nullptr, WNOHANG), 0);  // still running
  ::kill(foreign, SIGKILL);
  ::waitpid(foreign, nullptr, 0);

  // An encoder's group that works elsewhere (another run, another user's
  // encoder under a reused id): not this folder's run, and a record naming
  // it is stale.
  const pid_t elsewhere = startFakeRun(test::makeTempDir("elsewhere"));
  ASSERT_GT(elsewhere, 0);
  ASSERT_TRUE(RunGroup::record(dir, elsewhere));
  waitForInterpreterName(elsewhere);
  EXPECT_EQ(RunGroup::find(dir), std::nullopt);
  EXPECT_FALSE(RunGroup::signal(dir, SIGTERM));
  RunGroup::forgetStale(dir);
  EXPECT_FALSE(test::fileExists(RunGroup::recordPath(dir)));
  ::kill(-elsewhere, SIGKILL);
  ::waitpid(elsewhere, nullptr, 0);
}

TEST(RunGroup, SignalEndsEveryProcessOfTheRun) {
  const std::string dir = test::makeTempDir("rungroup");
  const pid_t leader = startFakeRun(dir);
  ASSERT_GT(leader, 0);
  ASSERT_TRUE(RunGroup::record(dir, leader));
  waitForInterpreterName(leader);
  test::waitUntil([&] { return !test::readFile(dir + "/bg.txt").empty(); });
  EXPECT_EQ(RunGroup::find(dir), leader);
  EXPECT_TRUE(RunGroup::signal(dir, SIGTERM));
  EXPECT_TRUE(endsWithin(leader, 5));
  // The background member went with it.
  const std::string background = test::readFile(dir + "/bg.txt");
  ASSERT_FALSE(background.empty());
  const std::string bgPid = background.substr(0, background.find('\n'));
  EXPECT_TRUE(test::waitUntil([&] { return isDeadProcess(bgPid); })) << bgPid;
}

}  // namespace
}  // namespace velmora
