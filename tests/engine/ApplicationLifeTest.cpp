// The life of the window program without its windows: the start-up's device
// chooser delay, the first activation with its reload question and its
// argument, play-only mode, the close sequence with its failure path.

#include "gui/ApplicationLife.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <memory>

#include "app/EmbeddedFiles.h"
#include "core/LangTexts.h"
#include "platform/JobState.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"
#include "tests/support/FakeScriptRunner.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/RecordingStore.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using test::fileExists;

// Fills the host slot that SourceSelection needs. A request to choose an audio stream is dropped
// without a trace, so no test here can tell whether one was made.
class NoStreamWindow final : public SourceSelectionHost {
 public:
  void openAudioStreamChooser(const std::vector<std::string>&) override {}
};

// The two switches are independent: startable is what start() answers, playing is what running()
// answers. A successful start does not set playing; it is already true until a test clears it to
// stand for the player's end.
class FakePlayer final : public WatchedPlayer {
 public:
  bool start(const std::vector<std::string>& argv) override {
    // Recorded before the answer is given, so a refused start is listed too.
    started.push_back(argv);
    return startable;
  }
  bool running() override { return playing; }
  std::vector<std::vector<std::string>> started;
  bool startable = true;
  bool playing = true;
};

// Stands for the window side and keeps what the tests need to judge the order of a close: counters
// for the chooser and quit, and the caption as it stood when the windows were closed.
class FakeLifeHost final : public ApplicationLifeHost {
 public:
  explicit FakeLifeHost(MainModel& model) : model_(model) {}
  void openDeviceChooserAtStart() override { ++choosers; }
  void closeSecondaryWindows() override {
    // Read at the moment of the call, not afterwards: an entry "Fermer" proves that the caption
    // was changed before the windows closed, and an empty list proves that they were not closed at
    // all.
    captionsAtWindowClose.push_back(model_.controls().Caption);
  }
  void quit() override { ++quits; }

  int choosers = 0;
  std::vector<std::string> captionsAtWindowClose;
  int quits = 0;

 private:
  MainModel& model_;
};

// Builds the program's real model, task list, source selection, monitor and run gate over fakes
// for the store, dialogs, clock, processes and player. GoogleTest makes a new fixture for each
// test, so nothing in these members carries over from one test to the next.
class ApplicationLifeTest : public ::testing::Test {
 protected:
  ApplicationLifeTest() {
    resetLangToEnglish();
    // Questions are answered No unless a test sets this to true.
    dialogs_.yes = false;
  }

  // Made before the members that take its path.
  static std::unique_ptr<WorkingDirectory> prepared(KeyValueStore& store) {
    // Runs while the fixture's members are still being initialised, hence a static function that
    // touches only the store passed in, which is already built. The three folders are newly made
    // for the test, so the user's real temporary and home folders are not used.
    WorkingDirectoryConfig config;
    config.systemTempDir = test::makeTempDir("systmp");
    config.uid = ::getuid();
    config.programDir = test::makeTempDir("bin");
    config.homeDir = test::makeTempDir("home");
    auto directory = std::make_unique<WorkingDirectory>(store, config);
    directory->prepareAtStart();
    return directory;
  }

  ApplicationLife& make(std::vector<std::string> arguments = {}) {
    // Replaces the previous life, so a reference returned by an earlier call dangles after this.
    // Only the life is new: model, store, dialogs and host stay, and their counts and messages add
    // up over several calls within one test.
    life_ = std::make_unique<ApplicationLife>(
        ApplicationLifeParts{model_, taskList_, selection_, *workingDirectory_, store_, gate_,
                             player_, host_, dialogs_, classifyStartArguments(arguments)});
    return *life_;
  }

  // Another process's run, holding the run lock.
  Result<RunLock> otherRun() { return RunLock::tryAcquire(work_, "velmora-cli, process 1"); }

  // Declaration order matters from here on: members are built top to bottom, and later ones take
  // references to earlier ones. Moving one above something it uses would hand it an object not yet
  // built.
  test::RecordingStore store_;
  test::FakeMainModelHost mainHost_;
  test::FakeDialogs dialogs_;
  MainModel model_{store_, mainHost_, dialogs_};
  TaskListModel taskList_{model_, dialogs_};
  std::unique_ptr<WorkingDirectory> workingDirectory_ = prepared(store_);
  // Taken from the prepared directory and used as a prefix, as in work_ + "frame.jpg", so it has
  // to end with a slash.
  std::string work_ = workingDirectory_->tempRep();
  test::FakeScriptRunner scripts_;
  SynchronousScriptLauncher launcher_{scripts_};
  NoStreamWindow streamWindow_;
  SourceSelection selection_{model_, launcher_, work_, streamWindow_, dialogs_};
  test::FakeClock clock_;
  test::FakeProcesses processes_;
  test::FakePowerOff powerOff_;
  test::FakeMonitorHost monitorHost_;
  ProgressMonitor monitor_{store_, clock_, processes_, powerOff_, monitorHost_, work_};
  RunGate gate_{monitor_, dialogs_, work_};
  FakePlayer player_;
  FakeLifeHost host_{model_};
  // Declared last so that it is destroyed first, while everything it refers to still exists.
  std::unique_ptr<ApplicationLife> life_;
};

TEST_F(ApplicationLifeTest, TheDeviceChooserOpensByItselfOnlyOnAFirstStartWithoutSettings) {
  // Start arguments, and whether the chooser's timer should then run. A settings file (.vlms) and
  // play-only mode hold it back; a task list (.vlm) or a .vl~ file does not.
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, true},
      {{"/home/u/p.vlms"}, false},
      {{"/home/u/p.vl~"}, true},
      {{"/home/u/todo.vlm"}, true},
      {{"-play", "/films/a.avi"}, false},
  };
  for (const auto& [arguments, opens] : cases) {
    const TimerState timer = make(arguments).deviceChooserTimer();
    EXPECT_EQ(timer.running, opens) << (arguments.empty() ? "" : arguments[0]);
    // The interval is 360 ms in each row, also where the timer is not running.
    EXPECT_EQ(timer.intervalMs, 360);
  }

  ApplicationLife& life = make();
  // The first tick opens the chooser and stops the timer; a further tick must do nothing. The host
  // is shared with the five lives above, so a count of 1 also shows that making them opened no
  // chooser.
  life.Timer5Timer();
  life.Timer5Timer();
  EXPECT_EQ(host_.choosers, 1);
  EXPECT_FALSE(life.deviceChooserTimer().running);

  // Again no arguments, as in the first row, so the stored flag alone makes the difference.
  model_.settingsStore().setSeenDeviceWarning(true);
  EXPECT_FALSE(make().deviceChooserTimer().running);
}

TEST_F(ApplicationLifeTest, TheFirstActivationRestoresTheDeviceAndLaterOnesOnlyRedraw) {
  store_.inner.writeString(kVelmoraKey, "Device", "Smartphone");
  ApplicationLife& life = make();
  EXPECT_TRUE(life.FormActivate());
  EXPECT_TRUE(life.activated());
  EXPECT_EQ(model_.Device(), "Smartphone");
  EXPECT_EQ(model_.LMax(), 220);
  // Changed behind the model's back: if the second activation read the settings again, the device
  // would become PDA.
  store_.inner.writeString(kVelmoraKey, "Device", "PDA");
  EXPECT_FALSE(life.FormActivate());
  EXPECT_EQ(model_.Device(), "Smartphone");
}

TEST_F(ApplicationLifeTest, AnInterruptedTaskListIsOfferedAndDeletedOnNo) {
  const std::string queue = work_ + "velmoraTaches.txt";
  test::writeFile(queue, "a.mpg,a.avi\r\nb.mpg,b.avi\r\n");
  dialogs_.yes = false;
  make().FormActivate();
  ASSERT_EQ(dialogs_.questions.size(), 1u);
  EXPECT_EQ(dialogs_.questions[0], Lang("Lang_RemainingTask"));
  EXPECT_EQ(dialogs_.questionTitles[0], "Velmora");
  EXPECT_FALSE(fileExists(queue));
  EXPECT_TRUE(model_.ListBox1().empty());

  // Written again because the No above deleted it. A new life is needed as well, since only a
  // life's first activation asks.
  test::writeFile(queue, "a.mpg,a.avi\r\nb.mpg,b.avi\r\n");
  dialogs_.yes = true;
  make().FormActivate();
  EXPECT_TRUE(fileExists(queue));
  EXPECT_EQ(model_.ListBox4(),
            (std::vector<std::string>{"a.mpg  ---->  a.avi", "b.mpg  ---->  b.avi"}));
}

TEST_F(ApplicationLifeTest, TheQueueOfARunThatGoesOnIsNeitherOfferedNorDeleted) {
  const std::string queue = work_ + "velmoraTaches.txt";
  test::writeFile(queue, "a.mpg,a.avi\r\n");
  // Taken before the activation and kept in a local to the end of the test. With the lock held
  // elsewhere the queue belongs to a live run, so the same file that is offered in the previous
  // test must be left alone.
  auto other = otherRun();
  ASSERT_TRUE(other.ok());
  make().FormActivate();
  EXPECT_TRUE(dialogs_.questions.empty());
  EXPECT_TRUE(fileExists(queue));
  EXPECT_TRUE(model_.ListBox1().empty());
}

TEST_F(ApplicationLifeTest, TheFirstArgumentIsLoadedAfterTheSettings) {
  const std::string dir = test::makeTempDir("args");
  test::writeFile(dir + "/phone.vlms", "[AdvancedOptions]\r\nDevice=Smartphone\r\n");
  make({dir + "/phone.vlms"}).FormActivate();
  EXPECT_EQ(model_.Device(), "Smartphone");

  test::writeFile(dir + "/todo.vlm", "x.mpg,x.avi\r\n");
  make({dir + "/todo.vlm"}).FormActivate();
  EXPECT_EQ(model_.ListBox1(), std::vector<std::string>{"x.mpg,x.avi"});

  make({dir + "/missing.vlm"}).FormActivate();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].find("missing.vlm"), std::string::npos);
  // The list loaded by the previous life is still there: a file that cannot be loaded gives one
  // message and leaves the model as it was.
  EXPECT_EQ(model_.ListBox1(), std::vector<std::string>{"x.mpg,x.avi"});
}

TEST_F(ApplicationLifeTest, AVideoArgumentBecomesTheSourceWithTheOutputNameOfTheDevice) {
  store_.inner.writeString(kVelmoraKey, "Device", "PDA");
  const std::string dir = test::makeTempDir("Films");
  test::writeFile(dir + "/Clip.mpg", "not read: the player's answer is faked");
  // The faked answer describes a 640x480 video of 12 seconds at 25 frames per second with a single
  // audio stream.
  scripts_.log =
      "ID_VIDEO_FORMAT=0x10000002\nID_VIDEO_WIDTH=640\nID_VIDEO_HEIGHT=480\n"
      "ID_VIDEO_FPS=25.000\nID_AUDIO_ID=0\nID_LENGTH=12.00\n";
  make({dir + "/Clip.mpg"}).FormActivate();
  EXPECT_EQ(model_.settings().Edit1, dir + "/Clip.mpg");
  // The extension is replaced by the device's ending: with PDA, Clip.mpg gives Clip_PocketPC.avi
  // in the same folder.
  EXPECT_EQ(model_.settings().Edit2, dir + "/Clip_PocketPC.avi");
  EXPECT_EQ(model_.controls().Edit4, dir + "/Clip.mpg");
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(ApplicationLifeTest, ClosingSavesClosesTheWindowsAndRemovesTheWorkingFiles) {
  ApplicationLife& life = make();
  life.FormActivate();
  model_.futureImage1Click();  // PDA
  for (const char* name : {"00000001.jpg", "frame.jpg", "temp.bat", "velmoraTaches.txt"})
    test::writeFile(work_ + name, "x");
  // Leaves the traces of a run in the store while no process holds the run lock, so the close may
  // clear them.
  JobState(store_).startRun();
  store_.inner.writeString(kVelmoraKey, "Etat", "1");
  store_.inner.writeInt("", "MencoderPos", 40);

  EXPECT_TRUE(life.closeSequence());
  EXPECT_EQ(model_.controls().Caption, "Fermer");
  EXPECT_EQ(host_.captionsAtWindowClose, std::vector<std::string>{"Fermer"});
  EXPECT_EQ(store_.inner.readString(kVelmoraKey, "Device"), "PDA");
  for (const char* gone : {"PDA_gauche.bmp", "en.ini", "mencoder", "00000001.jpg", "temp.bat"})
    EXPECT_FALSE(fileExists(work_ + gone)) << gone;
  for (const char* kept : {"frame.jpg", "velmoraTaches.txt"})
    EXPECT_TRUE(fileExists(work_ + kept)) << kept;
  EXPECT_FALSE(store_.inner.readString(kVelmoraKey, "Etat").has_value());
  EXPECT_FALSE(store_.inner.readInt("", "MencoderPos").has_value());

  // Once only.
  EXPECT_TRUE(life.closeSequence());
  EXPECT_EQ(host_.captionsAtWindowClose.size(), 1u);
}

TEST_F(ApplicationLifeTest, ARunThatGoesOnKeepsItsFilesAndValues) {
  ApplicationLife& life = make();
  life.FormActivate();
  // The run's script, log and helper programs (these have no program folder
  // to link to here).
  for (const char* name : {"temp.bat", "1.txt", "mencoder", "VidIzo", "mencodersh"})
    if (!fileExists(work_ + name)) test::writeFile(work_ + name, "x");
  store_.inner.writeString(kVelmoraKey, "NumEtape", "1");
  // The only thing that protects the run's files and values: the test above closes without this
  // lock, and there temp.bat and the stored state are removed.
  auto other = otherRun();
  ASSERT_TRUE(other.ok());

  EXPECT_TRUE(life.closeSequence());
  for (const char* kept : {"temp.bat", "1.txt", "mencoder", "VidIzo", "mencodersh"})
    EXPECT_TRUE(fileExists(work_ + kept)) << kept;
  // The window's own pictures go even while another run continues.
  EXPECT_FALSE(fileExists(work_ + "PDA_gauche.bmp"));
  EXPECT_EQ(store_.inner.readString(kVelmoraKey, "NumEtape"), "1");
}

TEST_F(ApplicationLifeTest, AfterTheUninstallCommandNothingIsSavedAndTheRestGoesOn) {
  ApplicationLife& life = make();
  life.FormActivate();
  ASSERT_TRUE(model_.settingsStore().uninstall());
  EXPECT_TRUE(life.closeSequence());
  // Saving at the close would have created the key again. Unlike a failed save, this case still
  // returns true and closes the windows.
  EXPECT_FALSE(store_.inner.keyExists(kVelmoraKey));
  EXPECT_EQ(host_.captionsAtWindowClose.size(), 1u);
  EXPECT_FALSE(fileExists(work_ + "PDA_gauche.bmp"));
}

TEST_F(ApplicationLifeTest, SettingsThatCannotBeSavedSkipTheRestOfTheClose) {
  ApplicationLife& life = make();
  life.FormActivate();
  // Set only after the activation, so that the refusal strikes the save at the close. The checks
  // below fix the order: caption first, then the save, and only after a successful save the
  // windows and the files.
  store_.refuseKeys = true;
  EXPECT_FALSE(life.closeSequence());
  EXPECT_EQ(model_.controls().Caption, "Fermer");
  EXPECT_TRUE(host_.captionsAtWindowClose.empty());
  EXPECT_TRUE(fileExists(work_ + "PDA_gauche.bmp"));
}

TEST_F(ApplicationLifeTest, PlayOnlyFollowsThePlayerThenCleansUpWithoutSaving) {
  ApplicationLife& life = make({"-play", "/films/out.avi"});
  ASSERT_TRUE(life.playOnly());
  life.startPlayOnly();
  ASSERT_EQ(player_.started.size(), 1u);
  EXPECT_EQ(player_.started[0],
            (std::vector<std::string>{work_ + "mplayer", "--", "/films/out.avi"}));
  EXPECT_TRUE(life.playerTimer().running);
  // A tick while the player still runs changes nothing; the one after its end stops the timer,
  // cleans up and quits.
  life.playerTick();
  EXPECT_EQ(host_.quits, 0);

  player_.playing = false;
  life.playerTick();
  EXPECT_FALSE(life.playerTimer().running);
  EXPECT_EQ(host_.quits, 1);
  EXPECT_EQ(model_.controls().Caption, "Fermer");
  EXPECT_FALSE(store_.inner.readString(kVelmoraKey, "Device").has_value());
  // Play-only mode skips the step that closes the windows.
  EXPECT_TRUE(host_.captionsAtWindowClose.empty());
  EXPECT_FALSE(fileExists(work_ + "PDA_gauche.bmp"));
}

TEST_F(ApplicationLifeTest, PlayOnlyWithoutAFileOrAPlayerEndsAtOnce) {
  for (bool withFile : {false, true}) {
    player_.startable = false;
    ApplicationLife& life = make(withFile ? std::vector<std::string>{"-play", "/films/a.avi"}
                                          : std::vector<std::string>{"-play"});
    // The host outlives both lives of this loop, so each round is compared with the count it
    // started from.
    const int quitsBefore = host_.quits;
    life.startPlayOnly();
    EXPECT_EQ(host_.quits, quitsBefore + 1);
    EXPECT_FALSE(life.playerTimer().running);
  }
}

TEST_F(ApplicationLifeTest, TheHiddenCornerWritesTheSourcePackage) {
  make().Label6DblClick();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0], Lang("Lang_ExtractSources"));
}

}  // namespace
}  // namespace velmora
