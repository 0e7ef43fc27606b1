#include "jobs/QueueRunner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/SilentMainModelHost.h"
#include "core/LangTexts.h"
#include "core/Text.h"
#include "dialogs/LogWindowModel.h"
#include "platform/JobState.h"
#include "platform/MemoryStore.h"
#include "preview/PreviewEnd.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeLaunchers.h"
#include "tests/support/FakeMailClient.h"
#include "tests/support/FakeQueueRunnerHost.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

class FixedRandom final : public RandomSource {
 public:
  int below(int n) override {
    asked.push_back(n);
    return n <= 0 ? 0 : std::min(value, n - 1);
  }
  int value = 0;  // clamped to the top of the range
  std::vector<int> asked;
};

// The last comma-separated field of a task line.
std::string percentageOf(const std::string& line) { return line.substr(line.rfind(',') + 1); }

class QueueRunnerTest : public ::testing::Test {
 protected:
  QueueRunnerTest() {
    model.setFreeSpaceFunction([](const std::string&) { return 1'000'000LL; });
    model.setDevice("PDA");
  }

  // Adds a job through "Add to the list", as the user would.
  void addTask(const std::string& name, long long seconds) {
    JobSettings& s = model.edit().settings();
    s.Edit1 = "/films/" + name + ".mpg";
    s.Edit2 = outDir + "/" + name + "_PocketPC.avi";
    s.Vidsize = seconds * 1000;
    ASSERT_TRUE(model.dxButton3Click()) << testing::PrintToString(modelDialogs.messages);
  }

  // The running task reports its end, as the script's last line does, and
  // the progress window's next tick sees it.
  void endTask(const std::string& percentage) {
    JobState(store).publishVerdict({true, "Output check: " + outDir + "/done.avi: ok"});
    JobState(store).publishStep(percentage, "5", outDir + "/done.avi");
    monitor.pollTick();
  }

  std::string work(const std::string& name) const { return workDir + name; }

  MemoryStore store;
  test::FakeClock clock;
  test::FakeProcesses processes;
  test::FakePowerOff powerOff;
  test::FakeMonitorHost monitorHost;
  std::string workDir = test::makeTempDir("work") + "/";
  std::string outDir = test::makeTempDir("out");
  ProgressMonitor monitor{store, clock, processes, powerOff, monitorHost, workDir};
  SilentMainModelHost modelHost;
  test::FakeDialogs modelDialogs;
  MainModel model{store, modelHost, modelDialogs};
  FixedRandom random;
  test::FakeStepRunnerLauncher launcher;
  test::FakePlayerLauncher player;
  test::FakeQueueRunnerHost host;
  test::FakeDialogs dialogs;  // the runner's
  QueueRunner runner{
      QueueRunnerParts{model, monitor, store, clock, random, launcher, host, dialogs, workDir}};
};

TEST_F(QueueRunnerTest, ThreeTasksShareTheRunByDurationAndHandOverInTurn) {
  addTask("a", 60);
  addTask("b", 120);
  addTask("c", 20);
  store.writeString(kVelmoraKey, "Stopper", "oui");  // left by an earlier stopped run

  ASSERT_TRUE(runner.dxButton4Click());
  EXPECT_EQ(runner.nbTaches(), 3);
  EXPECT_FALSE(host.mainEnabled);
  EXPECT_TRUE(monitor.view().visible);
  EXPECT_FALSE(monitor.stopper());
  EXPECT_FALSE(store.readString(kVelmoraKey, "Stopper").has_value());

  // The first task runs: it left the list and its view, the queue file still
  // holds it, and the step runner got its percentage and output folder.
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"-e", "30", outDir}));
  EXPECT_EQ(launcher.workDir, workDir);
  ASSERT_EQ(model.ListBox1().size(), 2u);
  EXPECT_EQ(percentageOf(model.ListBox1()[0]), "90");
  EXPECT_EQ(percentageOf(model.ListBox1()[1]), "100");
  EXPECT_EQ(model.ListBox4().size(), 2u);
  const auto queued = split(test::readFile(work("velmoraTaches.txt")), '\n');
  ASSERT_GE(queued.size(), 3u);
  EXPECT_EQ(percentageOf(trim(queued[0])), "30");
  EXPECT_EQ(monitor.fichier(), "a_PocketPC.avi");
  EXPECT_TRUE(containsIgnoreCase(test::readFile(work("temp.bat")), "./VidIzo 30 5 "));
  // The script checks its output before it reports the end.
  const std::string script = test::readFile(work("temp.bat"));
  const size_t check = script.find("./VidIzo check '" + outDir + "/a_PocketPC.avi' ");
  ASSERT_NE(check, std::string::npos) << script;
  EXPECT_LT(check, script.find("./VidIzo 30 5 "));
  EXPECT_NE(script.find("'source=/films/a.mpg'", check), std::string::npos) << script;

  endTask("30");
  ASSERT_EQ(launcher.calls.size(), 2u);
  EXPECT_EQ(launcher.calls[1][1], "90");
  EXPECT_EQ(monitor.modeogg(), 0);
  EXPECT_EQ(monitor.fichier(), "b_PocketPC.avi");
  EXPECT_TRUE(monitor.view().visible);

  endTask("90");
  ASSERT_EQ(launcher.calls.size(), 3u);
  EXPECT_EQ(launcher.calls[2][1], "100");
  EXPECT_TRUE(model.ListBox1().empty());
  EXPECT_TRUE(model.ListBox4().empty());

  // The last task's end finishes the run: report, no pending queue.
  endTask("100");
  EXPECT_EQ(launcher.calls.size(), 3u);
  EXPECT_FALSE(monitor.view().visible);
  ASSERT_EQ(monitorHost.reports.size(), 1u);
  EXPECT_EQ(monitorHost.reports[0].summary, "3 " + Lang("Lang_EncodingFinished"));
  EXPECT_FALSE(test::fileExists(work("velmoraTaches.txt")));
  EXPECT_EQ(powerOff.calls, 0);
}

TEST_F(QueueRunnerTest, TheLastTaskSwitchesOffWhenAsked) {
  addTask("a", 60);
  monitor.setShutdownWhenFinished(true);
  ASSERT_TRUE(runner.dxButton4Click());
  EXPECT_EQ(launcher.calls[0][1], "100");  // one task always gets 100
  endTask("100");
  EXPECT_EQ(powerOff.calls, 1);
  EXPECT_TRUE(monitorHost.reports.empty());
  EXPECT_TRUE(monitor.view().visible);  // the window stays while the system goes down
}

TEST_F(QueueRunnerTest, EmptyListOnlyEmptiesTheLogs) {
  test::writeFile(work("1.txt"), "old output");
  test::writeFile(work("2.txt"), "old errors");
  EXPECT_FALSE(runner.dxButton4Click());
  EXPECT_EQ(test::readFile(work("1.txt")), "");
  EXPECT_EQ(test::readFile(work("2.txt")), "");
  EXPECT_TRUE(test::fileExists(work("1.txt")));
  EXPECT_TRUE(launcher.calls.empty());
  EXPECT_FALSE(monitor.view().visible);
  EXPECT_FALSE(test::fileExists(work("temp.bat")));
  EXPECT_TRUE(host.mainEnabled);
  EXPECT_TRUE(dialogs.messages.empty());
}

// The queue a stopped run left is never lost to a later run: moved aside
// under a free name (with a note) unless it is what the run loaded, and
// removed once the run that took it up holds its tasks. An empty list runs
// nothing and leaves it where it is.
TEST_F(QueueRunnerTest, APendingQueueIsKeptUntilARunTakesItUp) {
  test::writeFile(work("velmoraTaches.txt"), "left by a stop\r\n");
  EXPECT_FALSE(runner.dxButton4Click());
  EXPECT_EQ(test::readFile(work("velmoraTaches.txt")), "left by a stop\r\n");

  test::writeFile(work("velmoraTaches-1.txt"), "kept earlier\r\n");
  addTask("a", 60);
  ASSERT_TRUE(runner.dxButton4Click());
  EXPECT_EQ(test::readFile(work("velmoraTaches-2.txt")), "left by a stop\r\n");
  EXPECT_EQ(test::readFile(work("velmoraTaches-1.txt")), "kept earlier\r\n");
  ASSERT_EQ(host.notes.size(), 1u);
  EXPECT_NE(host.notes[0].find(work("velmoraTaches-2.txt")), std::string::npos) << host.notes[0];
  endTask("100");
  EXPECT_FALSE(test::fileExists(work("velmoraTaches.txt")));

  // The kept list is run: taken up, nothing else moved, then gone.
  addTask("b", 60);
  runner.takeUp(work("velmoraTaches-1.txt"));
  ASSERT_TRUE(runner.dxButton4Click());
  EXPECT_FALSE(test::fileExists(work("velmoraTaches-1.txt")));
  EXPECT_TRUE(test::fileExists(work("velmoraTaches-2.txt")));
  EXPECT_EQ(host.notes.size(), 1u);
  // Another folder's file of that name is no pending queue.
  EXPECT_FALSE(PendingQueue(workDir).holds(outDir + "/velmoraTaches-2.txt"));
  EXPECT_FALSE(PendingQueue(workDir).holds(work("velmoraTaches-x.txt")));
  EXPECT_TRUE(PendingQueue(workDir).holds(work("velmoraTaches.txt")));
}

TEST_F(QueueRunnerTest, EncodeNowDiscardsTheListAndRunsTheCurrentSettings) {
  addTask("old1", 60);
  addTask("old2", 60);
  model.edit().settings().Edit1 = "/films/now.mpg";
  model.edit().settings().Edit2 = outDir + "/now_PocketPC.avi";
  model.edit().settings().Vidsize = 30000;

  ASSERT_TRUE(runner.dxButton1Click());
  EXPECT_EQ(runner.nbTaches(), 1);
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0][1], "100");
  EXPECT_EQ(monitor.fichier(), "now_PocketPC.avi");
  EXPECT_TRUE(model.ListBox1().empty());
  EXPECT_TRUE(model.ListBox4().empty());
}

TEST_F(QueueRunnerTest, EncodeNowWithAnEmptyFieldOnlyShowsTheMessage) {
  addTask("old", 60);
  model.edit().settings().Edit1 = "/films/now.mpg";
  model.edit().settings().Edit2.clear();
  EXPECT_FALSE(runner.dxButton1Click());
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{Lang("Lang_EmptyField")});
  EXPECT_EQ(model.ListBox1().size(), 1u);
  EXPECT_TRUE(launcher.calls.empty());
}

TEST_F(QueueRunnerTest, AnUnreadableOrRelativeTaskLineStopsTheRunBeforeItStarts) {
  addTask("a", 60);
  const std::string good = model.ListBox1().front();
  const std::string destination = outDir + "/a_PocketPC.avi";
  struct Case {
    std::string line;
    std::string problem;
  } cases[] = {
      {"not,a,task,line,at all", "Task line"},
      // Relative names would be taken in the working directory the script runs in.
      {replaceAll(good, destination, "a_PocketPC.avi"), "\"a_PocketPC.avi\" is not absolute"},
      {replaceAll(good, "/films/a.mpg", "films/a.mpg"), "\"films/a.mpg\" is not absolute"},
  };
  for (const Case& c : cases) {
    model.edit().ListBox1() = {good, c.line};
    dialogs.messages.clear();
    EXPECT_FALSE(runner.dxButton4Click()) << c.line;
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(startsWith(dialogs.messages[0], "Task 2: ")) << dialogs.messages[0];
    EXPECT_NE(dialogs.messages[0].find(c.problem), std::string::npos) << dialogs.messages[0];
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_FALSE(monitor.view().visible);
    EXPECT_TRUE(host.mainEnabled);
  }
}

TEST_F(QueueRunnerTest, StartingARunReplacesLogsPlantedAsLinks) {
  const std::string victim = test::makeTempDir("victim") + "/precious.txt";
  test::writeFile(victim, "precious");
  for (const char* log : {"1.txt", "2.txt"})
    ASSERT_EQ(::symlink(victim.c_str(), work(log).c_str()), 0);
  addTask("a", 60);
  ASSERT_TRUE(runner.dxButton4Click());
  EXPECT_EQ(test::readFile(victim), "precious");
  for (const char* log : {"1.txt", "2.txt"}) {
    struct stat st {};
    ASSERT_EQ(::lstat(work(log).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_size == 0) << log;
  }
}

TEST_F(QueueRunnerTest, ARunnerThatCannotStartKeepsItsTask) {
  addTask("a", 60);
  launcher.refuse = true;
  EXPECT_TRUE(runner.dxButton4Click());
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Unable to start VidIzo"});
  EXPECT_EQ(model.ListBox1().size(), 1u);
  EXPECT_EQ(model.ListBox4().size(), 1u);
  // The window waits until the user stops; the task is then still pending.
  monitor.stop();
  EXPECT_TRUE(test::fileExists(work("velmoraTaches.txt")));
  EXPECT_EQ(store.readString(kVelmoraKey, "Stopper"), "oui");
}

TEST_F(QueueRunnerTest, NoSecondRunWhileOneIsMonitored) {
  addTask("a", 60);
  addTask("b", 60);
  ASSERT_TRUE(runner.dxButton4Click());
  EXPECT_FALSE(runner.dxButton4Click());
  EXPECT_FALSE(runner.dxButton16Click());
  EXPECT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(model.ListBox1().size(), 1u);
}

// ... and never so late that the ten seconds run past the end.
TEST(QueueRunnerPreviewStart, StartsBetweenATenthAndAboutSeventyPercent) {
  struct Case {
    long long seconds;
    bool dvd;
    int random;  // clamped to D - 1
    long long start;
  };
  const Case cases[] = {
      {0, false, 0, 0},    {0, true, 5, 0},      {100, false, 0, 10}, {100, false, 999, 71},
      {100, true, 0, 10},  {100, true, 999, 59}, {9, false, 999, 0},  {3600, false, 5000, 2609},
      {-5, false, 999, 0}, {12, false, 999, 2},  {12, false, 0, 1},   {15, true, 999, 5},
  };
  for (const Case& c : cases) {
    FixedRandom random;
    random.value = c.random;
    EXPECT_EQ(QueueRunner::previewStart(c.seconds, c.dvd, random), c.start)
        << c.seconds << (c.dvd ? " DVD" : "") << " random " << c.random;
  }
}

TEST_F(QueueRunnerTest, PreviewRunsTenSecondsAndPutsTheListBack) {
  addTask("a", 60);
  addTask("b", 120);
  const auto savedList = model.ListBox1();
  const auto savedView = model.ListBox4();
  model.edit().settings().Edit1 = "/films/clip.mpg";
  model.edit().settings().Edit2 = outDir + "/clip_PocketPC.avi";
  model.edit().settings().Vidsize = 100'000;
  model.setOrientation("Gauche");
  random.value = 32;

  ASSERT_TRUE(runner.dxButton16Click());
  EXPECT_EQ(random.asked, std::vector<int>{100});
  EXPECT_TRUE(monitor.previewRunning());
  EXPECT_EQ(runner.nbTaches(), 1);
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0][1], "100");
  EXPECT_TRUE(model.ListBox1().empty());
  EXPECT_EQ(model.ListBox4(), savedView);  // the preview's task has no view line
  EXPECT_EQ(model.ListBox7(), savedList);
  const std::string script = test::readFile(work("temp.bat"));
  EXPECT_NE(script.find("-ss  30  -endpos 10"), std::string::npos) << script;  // 10 + 32 x 10 / 16

  // The sample was written; the run ends and the log window ends the preview.
  test::writeFile(outDir + "/clip_PocketPC.avi", "sample");
  endTask("100");
  EXPECT_EQ(monitorHost.previewShows, 1);
  EXPECT_TRUE(monitorHost.reports.empty());
  endPreviewAndPlay(runner, player);

  EXPECT_FALSE(monitor.previewRunning());
  EXPECT_EQ(model.ListBox1(), savedList);
  EXPECT_EQ(model.ListBox4(), savedView);
  EXPECT_TRUE(host.mainEnabled);
  ASSERT_EQ(player.plays.size(), 1u);
  EXPECT_EQ(player.plays[0], (std::vector<std::string>{workDir + "mplayer", "-vf", "rotate=2", "--",
                                                       outDir + "/clip_PocketPC.avi"}));
  endPreviewAndPlay(runner, player);  // only once
  EXPECT_EQ(player.plays.size(), 1u);
}

TEST_F(QueueRunnerTest, StoppedDvdPreviewRestoresTheDvdMarkAndPlaysWhatExists) {
  JobSettings& s = model.edit().settings();
  s.modeDVD = true;
  s.fich_vob = "/dvd/VIDEO_TS/VTS_01";
  s.nbVobs = 3;
  s.Edit1 = "/dvd/VIDEO_TS/VTS_01_0.IFO";
  s.Edit2 = outDir + "/movie_PocketPC.avi";
  s.Vidsize = 100'000;
  random.value = 999;

  ASSERT_TRUE(runner.dxButton16Click());
  EXPECT_FALSE(model.settings().modeDVD);  // the sample runs as one file
  EXPECT_TRUE(monitor.previewDvdMark());
  const std::string script = test::readFile(work("temp.bat"));
  EXPECT_NE(script.find("/dvd/VIDEO_TS/VTS_01_1.vob"), std::string::npos) << script;
  EXPECT_NE(script.find("-ss  59  -endpos 10"), std::string::npos) << script;

  monitor.stop();
  EXPECT_EQ(monitorHost.previewShows, 1);
  endPreviewAndPlay(runner, player);
  EXPECT_TRUE(model.settings().modeDVD);
  EXPECT_TRUE(model.ListBox1().empty());
  EXPECT_TRUE(player.plays.empty());  // nothing was written
}

TEST_F(QueueRunnerTest, APreviewStillSwitchesOffWhenTheBoxWasLeftTicked) {
  monitor.setShutdownWhenFinished(true);
  model.edit().settings().Edit1 = "/films/clip.mpg";
  model.edit().settings().Edit2 = outDir + "/clip_PocketPC.avi";
  ASSERT_TRUE(runner.dxButton16Click());
  endTask("100");
  EXPECT_EQ(powerOff.calls, 1);
  EXPECT_EQ(monitorHost.previewShows, 0);
}

TEST_F(QueueRunnerTest, ATaskThatCannotBeBuiltMidRunLeavesOnlyTheUnfinishedTasksPending) {
  addTask("a", 60);
  addTask("b", 60);
  ASSERT_TRUE(runner.dxButton4Click());
  // The subtitle size is a setting outside the task line, checked when the
  // next task is built.
  model.SubSize = "big; rm -rf ~";
  endTask("50");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(launcher.calls.size(), 1u);
  const std::string pending = test::readFile(work("velmoraTaches.txt"));
  EXPECT_EQ(split(trim(pending), '\n').size(), 1u) << pending;
  EXPECT_NE(pending.find("b.mpg"), std::string::npos);
}

// A title set ripped from a disc: its files carry upper-case names, while
// the task line stores the lower-case forms the selection builds.
class DvdQueueRunnerTest : public QueueRunnerTest {
 protected:
  void addDvdTask(int parts) {
    JobSettings& s = model.edit().settings();
    s.modeDVD = true;
    s.fich_vob = dvdDir + "/VTS_01";
    s.nbVobs = parts;
    s.Edit1 = dvdDir + "/VTS_01_1.VOB";
    s.Edit2 = outDir + "/movie_PocketPC.avi";
    s.sub = " -ifo \"" + dvdDir + "/vts_01_0.ifo\" -sid 1";
    s.Vidsize = 60'000;
    ASSERT_TRUE(model.dxButton3Click()) << testing::PrintToString(modelDialogs.messages);
  }

  std::string dvdDir = test::makeTempDir("VIDEO_TS");
};

TEST_F(DvdQueueRunnerTest, TheScriptNamesThePartsAndTheIfoFileAsOnDisk) {
  for (const char* name : {"VTS_01_0.IFO", "VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_3.vob"})
    test::writeFile(dvdDir + "/" + name, "x");
  addDvdTask(3);
  ASSERT_TRUE(runner.dxButton4Click()) << (dialogs.messages.empty() ? "" : dialogs.messages[0]);
  EXPECT_TRUE(dialogs.messages.empty());
  const std::string script = test::readFile(work("temp.bat"));
  const std::string parts = "cat '" + dvdDir + "/VTS_01_1.VOB' '" + dvdDir + "/VTS_01_2.VOB' '" +
                            dvdDir + "/VTS_01_3.vob' |";
  EXPECT_NE(script.find(parts), std::string::npos) << script;
  EXPECT_NE(script.find("-ifo '" + dvdDir + "/VTS_01_0.IFO' -sid 1"), std::string::npos) << script;
  EXPECT_EQ(script.find("_1.vob"), std::string::npos) << script;
  EXPECT_EQ(launcher.calls.size(), 1u);
}

TEST_F(DvdQueueRunnerTest, AMissingFileFailsTheTaskNamingIt) {
  struct Case {
    std::vector<std::string> files;
    std::string named;
  };
  const std::vector<Case> cases = {
      {{"VTS_01_0.IFO", "VTS_01_1.VOB", "VTS_01_3.VOB"}, "/VTS_01_2.vob"},
      {{"VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_3.VOB"}, "/vts_01_0.ifo"},
  };
  for (const Case& c : cases) {
    dvdDir = test::makeTempDir("VIDEO_TS");
    for (const std::string& name : c.files) test::writeFile(dvdDir + "/" + name, "x");
    model.edit().ListBox1().clear();
    addDvdTask(3);
    launcher.calls.clear();
    dialogs.messages.clear();
    runner.dxButton4Click();
    monitor.stop();
    EXPECT_TRUE(launcher.calls.empty()) << c.named;
    ASSERT_EQ(dialogs.messages.size(), 1u) << c.named;
    EXPECT_NE(dialogs.messages[0].find(dvdDir + c.named), std::string::npos) << dialogs.messages[0];
    EXPECT_EQ(model.ListBox1().size(), 1u) << "the task stays for another run";
  }
}

TEST_F(QueueRunnerTest, PreviewWithoutSourceShowsTheMessage) {
  addTask("a", 60);
  model.edit().settings().Edit1.clear();
  EXPECT_FALSE(runner.dxButton16Click());
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{Lang("Lang_EmptyField")});
  EXPECT_EQ(model.ListBox1().size(), 1u);
  EXPECT_FALSE(monitor.previewRunning());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The log window over the runner of the fixture, with a mail client that
// sends nothing; the mail link goes to the runner's fake dialogs.
class LogWindowTest : public QueueRunnerTest {
 protected:
  LogWindowParts parts() {
    return {runner,
            player,
            host,
            mail,
            dialogs,
            workDir,
            {},
            [] { return std::string("Velmora (1.0)"); },
            [this] { ++quietCloses; }};
  }
  // A preview of a clip whose sample exists has ended.
  void endAPreview() {
    model.edit().settings().Edit1 = "/films/clip.mpg";
    model.edit().settings().Edit2 = outDir + "/clip_PocketPC.avi";
    ASSERT_TRUE(runner.dxButton16Click());
    test::writeFile(outDir + "/clip_PocketPC.avi", "sample");
    endTask("100");
  }

  test::FakeMailClient mail;
  int quietCloses = 0;
  LogWindowModel log{parts()};
};

TEST_F(LogWindowTest, ClosingTheLogWindowEndsAPreviewOrEnablesTheMainWindow) {
  int announced = 0;
  log.addListener([&](unsigned) { ++announced; });

  // After a run: the report shows; closing enables the main window.
  addTask("clip", 60);
  ASSERT_TRUE(runner.dxButton4Click());
  EXPECT_FALSE(host.mainEnabled);
  log.showReport({"1 tasks have been encoded", {"line"}});
  EXPECT_TRUE(log.visible());
  log.close();
  EXPECT_FALSE(log.visible());
  EXPECT_TRUE(host.mainEnabled);
  EXPECT_TRUE(player.plays.empty());

  // After a preview: closing puts the task list back and plays the sample.
  monitor.stop();
  endAPreview();
  log.showForPreview();
  log.close();
  EXPECT_FALSE(runner.previewPending());
  EXPECT_TRUE(host.mainEnabled);
  EXPECT_EQ(player.plays.size(), 1u);
  EXPECT_EQ(announced, 4);
}

// After a preview the window closes by itself 60 ms after it became active,
// and the sample plays; after a run the timer changes nothing.
TEST_F(LogWindowTest, ActivationEndsAPreviewAfterItsDelayOnly) {
  addTask("clip", 60);
  ASSERT_TRUE(runner.dxButton4Click());
  log.showReport({"1 tasks have been encoded", {"line"}});
  log.activated();
  EXPECT_EQ(log.previewTimer(), (TimerState{true, 60}));
  log.Timer1Timer();
  EXPECT_FALSE(log.previewTimer().running);
  EXPECT_TRUE(log.visible());
  log.close();
  EXPECT_EQ(quietCloses, 1);

  monitor.stop();
  endAPreview();
  log.showForPreview();
  EXPECT_FALSE(log.placeTopLeft());
  log.Timer1Timer();  // not armed yet: nothing
  EXPECT_TRUE(log.visible());
  log.activated();
  log.Timer1Timer();
  EXPECT_FALSE(log.visible());
  EXPECT_FALSE(runner.previewPending());
  EXPECT_TRUE(host.mainEnabled);
  ASSERT_EQ(player.plays.size(), 1u);
  EXPECT_EQ(player.plays[0].back(), outDir + "/clip_PocketPC.avi");
  EXPECT_EQ(quietCloses, 2);
}

TEST_F(LogWindowTest, TheSwitchButtonShowsTheLogThenSendsTheEditedLog) {
  log.showReport({"2 tasks have been encoded", {"Velmora (1.0)", "", ">  mencoder x"}});
  EXPECT_TRUE(log.placeTopLeft());
  EXPECT_EQ(log.view(), LogWindowView::Summary);
  EXPECT_EQ(log.layout(), (LogWindowLayout{450, 140, 296, 48, 36, 48, 200, true, false}));
  EXPECT_EQ(log.switchCaption(), "View the log file");
  EXPECT_EQ(log.logText(), "Velmora (1.0)\n\n>  mencoder x");

  log.dxButton17Click();
  EXPECT_EQ(log.view(), LogWindowView::Log);
  EXPECT_EQ(log.layout(), (LogWindowLayout{512, 469, 368, 384, 16, 384, 241, false, true}));
  EXPECT_EQ(log.switchCaption(), "Bug report");
  EXPECT_TRUE(mail.sent.empty());

  log.setLogText("what I typed\n>  mencoder x");
  log.dxButton17Click();
  ASSERT_EQ(mail.sent.size(), 1u);
  EXPECT_EQ(mail.last.subject, "Bug report - Log file attached");
  EXPECT_EQ(mail.last.note, "Velmora (1.0) - Problem description : ");
  EXPECT_EQ(mail.last.attachment, workDir + "Log.txt");
  EXPECT_EQ(test::readFile(workDir + "Log.txt"), "what I typed\n>  mencoder x");
  EXPECT_EQ(log.lastRoute(), BugReportRoute::MailClient);
  EXPECT_TRUE(dialogs.addresses.empty());

  // The user cancels the composer: the mail link opens instead.
  mail.result = 1;
  log.dxButton17Click();
  EXPECT_EQ(log.lastRoute(), BugReportRoute::MailLink);
  ASSERT_EQ(dialogs.addresses.size(), 1u);
  EXPECT_NE(dialogs.addresses[0].find("Log.txt"), std::string::npos);

  // A new report starts at the summary again, in the language's captions.
  log.setCaptions("Protokoll ansehen", "Fehlerbericht");
  log.showReport({"1 tasks have been encoded", {}});
  EXPECT_EQ(log.switchCaption(), "Protokoll ansehen");
  log.dxButton17Click();
  EXPECT_EQ(log.switchCaption(), "Fehlerbericht");
}

// Log.txt cannot be written: the user is told, and nothing is sent.
TEST_F(LogWindowTest, ALogThatCannotBeSavedIsNotSent) {
  LogWindowParts broken = parts();
  broken.workDir = outDir + "/missing/";
  LogWindowModel unsaved(std::move(broken));
  unsaved.showReport({"1 tasks have been encoded", {"line"}});
  unsaved.dxButton17Click();
  unsaved.dxButton17Click();
  EXPECT_TRUE(mail.sent.empty());
  EXPECT_TRUE(dialogs.addresses.empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find("Log.txt"), std::string::npos);
}

}  // namespace
}  // namespace velmora
