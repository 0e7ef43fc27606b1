/*
 * Runs real processes through ProcessWatchedPlayer, polling running() until the child ends, then
 * checks that a program that cannot be run makes start() return false and leaves nothing running.
 */
#include "media/WatchedPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace velmora {
namespace {

using namespace std::chrono_literals;

TEST(WatchedPlayer, FollowsARealProcessToItsEnd) {
  ProcessWatchedPlayer player;
  EXPECT_FALSE(player.running()) << "nothing started yet";
  ASSERT_TRUE(player.start({"/bin/sleep", "0.3"}));
  EXPECT_TRUE(player.running());
  // The child needs 0.3 s; the generous limit only keeps a stuck player from hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (player.running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(player.running());

  EXPECT_FALSE(player.start({"/nonexistent/mplayer", "x.avi"}));
  EXPECT_FALSE(player.running());
}

}  // namespace
}  // namespace velmora
