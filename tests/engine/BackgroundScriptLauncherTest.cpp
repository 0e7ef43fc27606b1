// The windows' launcher with the real interpreter: the call returns while the
// script runs, and the completion comes through the event loop.

#include "media/BackgroundScriptLauncher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "media/ShellScriptRunner.h"
#include "tests/support/QtEvents.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

class BackgroundScriptLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::qtApplication();
    ASSERT_EQ(::symlink("/bin/sh", (dir + "/mencodersh").c_str()), 0);
    // The script waits for the test's gate, so nothing here depends on timing.
    test::writeFile(dir + "/temp.bat",
                    "while [ ! -e gate ]; do sleep 0.01; done\necho ran > out.txt\n");
  }
  std::string dir = test::makeTempDir("work");
  std::shared_ptr<ShellScriptRunner> runner = std::make_shared<ShellScriptRunner>(20);
};

TEST_F(BackgroundScriptLauncherTest, StartReturnsAtOnceAndTheCompletionComesLater) {
  BackgroundScriptLauncher launcher(runner);
  std::optional<Status> outcome;
  launcher.start(dir, "temp.bat", [&](Status ran) { outcome = std::move(ran); });
  EXPECT_FALSE(outcome.has_value());  // the script is still waiting for its gate

  test::writeFile(dir + "/gate", "");
  ASSERT_TRUE(test::processEventsUntil([&] { return outcome.has_value(); }));
  EXPECT_TRUE(outcome->ok()) << outcome->error();
  EXPECT_EQ(test::readFile(dir + "/out.txt"), "ran\n");
}

TEST_F(BackgroundScriptLauncherTest, ACompletionAfterTheLauncherIsGoneIsDropped) {
  bool called = false;
  {
    BackgroundScriptLauncher launcher(runner);
    launcher.start(dir, "temp.bat", [&](Status) { called = true; });
  }
  test::writeFile(dir + "/gate", "");
  ASSERT_TRUE(test::waitUntil([&] { return test::fileExists(dir + "/out.txt"); }));
  test::processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace velmora
