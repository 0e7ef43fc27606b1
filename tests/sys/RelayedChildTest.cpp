/*
 * Runs real /bin/sh children through runRelayed and checks the relayed bytes, the reported status
 * and the time taken. runShell points the callbacks at a Captured owned by the test, which must
 * outlive the call because the lambdas hold it by reference.
 */
#include "platform/RelayedChild.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct Captured {
  std::string out, err;
  int ticks = 0;
};

// Options come by value: a caller's timeout or delays survive, but its callbacks and stdin choice
// are replaced.
Result<RelayedExit> runShell(const std::string& script, Captured& captured,
                             RelayOptions options = {}) {
  options.onStdout = [&](std::string_view chunk) { captured.out.append(chunk); };
  options.onStderr = [&](std::string_view chunk) { captured.err.append(chunk); };
  options.onTick = [&] { ++captured.ticks; };
  options.stdinFromNull = true;
  return runRelayed("/bin/sh", {"-c", script}, options);
}

TEST(RelayedChildTest, RelaysBothStreamsByteForByteAndReportsTheExitCode) {
  Captured c;
  // Lone carriage returns and a last line without a newline must arrive unchanged.
  const auto exit = runShell("printf 'Pos: 1\\rPos: 2\\r\\nend'; printf 'dup\\n' >&2; exit 3", c);
  ASSERT_TRUE(exit) << exit.error();
  EXPECT_EQ(exit->status, 3);
  EXPECT_EQ(c.out, "Pos: 1\rPos: 2\r\nend");
  EXPECT_EQ(c.err, "dup\n");
  EXPECT_GT(c.ticks, 0);
}

TEST(RelayedChildTest, AChildEndedBySignalGives128PlusTheSignal) {
  Captured c;
  const auto exit = runShell("kill -9 $$", c);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->status, 128 + 9);
}

TEST(RelayedChildTest, AProgramThatCannotStartIsAnErrorNamingIt) {
  const auto exit = runRelayed("/nonexistent/mencoder", {}, {});
  ASSERT_FALSE(exit);
  EXPECT_NE(exit.error().find("/nonexistent/mencoder"), std::string::npos);
}

TEST(RelayedChildTest, TimeoutKillsTheChild) {
  Captured c;
  RelayOptions options;
  options.timeout = std::chrono::milliseconds(200);
  options.tickInterval = std::chrono::milliseconds(50);
  // With exec the shell becomes the sleep, so the kill cannot leave a separate sleep behind
  // holding the output pipes.
  const auto exit = runShell("exec sleep 20", c, options);
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->timedOut);
  // 137 is also what any other SIGKILL gives; timedOut tells the two apart.
  EXPECT_EQ(exit->status, 128 + 9);
}

// The pause that gathers a chatty child's output must not outlast the
// child: the wrapper's caller waits for its end. The margin is wide; only a
// pause waited out in full (ten seconds) fails.
TEST(RelayedChildTest, TheGatheringPauseEndsWithTheChild) {
  Captured c;
  RelayOptions options;
  options.gatherDelay = std::chrono::seconds(10);
  const auto start = std::chrono::steady_clock::now();
  // The short sleep puts "last" in a later write, after "first" has already arrived.
  const auto exit = runShell("echo first; sleep 0.2; echo last", c, options);
  ASSERT_TRUE(exit);
  EXPECT_EQ(c.out, "first\nlast\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace velmora
