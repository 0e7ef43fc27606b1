// The main window's repair and play commands: the file dialog, the repair
// run under the run lock, the player turned for the orientation.

#include "gui/EncodedFileCommands.h"

#include <gtest/gtest.h>

#include "app/SilentMainModelHost.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeLaunchers.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Members are built in the order they are declared, and the later ones take the earlier ones as
// arguments. Moving workDir or monitor below their users would hand over objects that are not yet
// built.
class EncodedFileCommandsTest : public ::testing::Test {
 protected:
  // Another process's view of the lock: a second open file description.
  bool lockFreeForOthers() { return RunLock::tryAcquire(workDir, "another process").ok(); }

  std::string workDir = test::makeTempDir("work") + "/";
  MemoryStore store;
  test::FakeClock clock;
  test::FakeProcesses processes;
  test::FakePowerOff powerOff;
  test::FakeMonitorHost monitorHost;
  ProgressMonitor monitor{store, clock, processes, powerOff, monitorHost, workDir};
  SilentMainModelHost modelHost;
  // The model gets dialogs of its own, so the counts of messages and file dialogs below cover only
  // what the commands and the run gate show.
  test::FakeDialogs modelDialogs;
  MainModel model{store, modelHost, modelDialogs};
  test::FakeDialogs dialogs;
  test::FakePlayerLauncher player;
  test::FakeStepRunnerLauncher launcher;
  SyncRepair repair{monitor, store, launcher, ScriptDialect::posix(), workDir};
  RunGate runs{monitor, dialogs, workDir};
  EncodedFileCommands commands{EncodedFileParts{model, dialogs, player, repair, runs, workDir}};
};

TEST_F(EncodedFileCommandsTest, BothAskWithTheLanguagesDialogAndACancelDoesNothing) {
  // No openAnswer has been set, which the fake dialogs treat as a cancel.
  EXPECT_FALSE(commands.dxButton12Click());
  EXPECT_FALSE(commands.dxButton13Click());
  ASSERT_EQ(dialogs.openDialogs.size(), 2u);
  EXPECT_EQ(dialogs.openDialogs[0].title, "Select a Velmora file");
  EXPECT_EQ(dialogs.openDialogs[0].filter, "Velmora output files|*.avi");
  EXPECT_TRUE(launcher.calls.empty());
  EXPECT_TRUE(player.plays.empty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(monitor.view().visible);

  WindowTexts french;
  french.controls["OpenDialog3"].title = "Choisir un fichier Velmora";
  commands.applyLanguage(french);
  EXPECT_EQ(commands.dialog().title, "Choisir un fichier Velmora");
}

TEST_F(EncodedFileCommandsTest, PlayingTurnsThePictureForTheOrientation) {
  const struct {
    const char* orientation;
    std::vector<std::string> rotation;
  } cases[] = {{"Normal", {}}, {"Droite", {"-vf", "rotate=1"}}, {"Gauche", {"-vf", "rotate=2"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    model.setOrientation(c.orientation);
    dialogs.openAnswer = "/films/-clip.avi";
    // Cleared in each pass, so that the count of one below belongs to this orientation alone.
    player.plays.clear();
    ASSERT_TRUE(commands.dxButton13Click());
    ASSERT_EQ(player.plays.size(), 1u);
    // For "Droite" this builds workDir + "mplayer", "-vf", "rotate=1", "--" and the film. "Normal"
    // adds no filter, so "--" follows the program directly. The "--" ends the options, and the
    // film must come after it.
    std::vector<std::string> expected = {workDir + "mplayer"};
    expected.insert(expected.end(), c.rotation.begin(), c.rotation.end());
    expected.insert(expected.end(), {"--", "/films/-clip.avi"});
    EXPECT_EQ(player.plays[0], expected);
  }
}

// The repair runs under the lock and shows the progress window; the lock
// goes back when the run ends.
TEST_F(EncodedFileCommandsTest, TheRepairIsARunUnderTheLock) {
  const std::string films = test::makeTempDir("films");  // the repair writes beside it
  // The extension is in capitals on purpose: it must still count as an AVI file, and the result is
  // named from the part before it, so clip.AVI gives clip_resynched.avi.
  dialogs.openAnswer = films + "/clip.AVI";
  // The message is read only when there is one, since indexing an empty vector is undefined.
  ASSERT_TRUE(commands.dxButton12Click()) << (dialogs.messages.empty() ? "" : dialogs.messages[0]);
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"-e", "100", films}));
  EXPECT_TRUE(monitor.view().visible);
  EXPECT_EQ(monitor.fichier(), "clip_resynched.avi");
  EXPECT_EQ(monitor.tasks(), 1);
  EXPECT_TRUE(runs.holdsLock());
  EXPECT_FALSE(lockFreeForOthers());

  // A second repair while the first runs is refused with its reason.
  EXPECT_FALSE(commands.dxButton12Click());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(launcher.calls.size(), 1u);

  // The run is ended through the monitor, not through the gate. The gate must notice this and give
  // up the lock, which is checked from its own side and by a second attempt to take it.
  monitor.stop();
  EXPECT_FALSE(runs.holdsLock());
  EXPECT_TRUE(lockFreeForOthers());
}

TEST_F(EncodedFileCommandsTest, RefusedRepairsStartNothing) {
  struct Case {
    const char* name;
    std::string file;
    bool otherRunHoldsLock;
  };
  const std::string films = test::makeTempDir("films");
  const Case cases[] = {{"not an AVI file", films + "/clip.mpg", false},
                        {"another process runs", films + "/clip.avi", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    // Declared inside the loop, so the foreign lock is held during the click and its holder is
    // destroyed at the end of the pass.
    std::optional<RunLock> other;
    if (c.otherRunHoldsLock)
      other.emplace(std::move(RunLock::tryAcquire(workDir, "velmora-cli, process 1").value()));
    dialogs.openAnswer = c.file;
    EXPECT_FALSE(commands.dxButton12Click());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Both refusals show one message, so the text has to tell them apart: isBusy() must accept the
    // one about the lock and turn down the one about the file type.
    EXPECT_EQ(RunLock::isBusy(dialogs.messages[0]), c.otherRunHoldsLock) << dialogs.messages[0];
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_FALSE(monitor.view().visible);
  }
}

}  // namespace
}  // namespace velmora
