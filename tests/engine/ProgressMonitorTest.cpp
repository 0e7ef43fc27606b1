/*
 * Drives ProgressMonitor by hand: the tests write the values an encoding run would leave in the
 * settings store, then call pollTick(), timeTick() or retryTick() in place of real timers and look
 * at the view, the timers and the reports. Fakes for the clock, processes, power-off and host
 * record what the monitor asks of them. A run begins with reset() followed by startMonitoring().
 * When a poll sees a task end it calls the queue, and FakeQueue calls back into the monitor to go
 * on or to finish, so an end is handled within that one tick.
 */
#include "jobs/ProgressMonitor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/LangTexts.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using test::FakeMonitorHost;
using test::FakePowerOff;
using test::FakeProcesses;

// Plays the queue's side of the hand-over. With waiting = 2, the first two task ends move on to
// another task and the third finishes the run.
class FakeQueue final : public QueueHandOver {
 public:
  bool tasksWaiting() const override { return waiting > 0; }
  bool sourceIsDvd() const override { return dvd; }
  void taskEnded() override {
    ++ended;
    if (waiting > 0) {
      --waiting;
      // Going on means putting the step kind back to 0, as starting a next task would; modeogg()
      // then reads 0.
      monitor->setLastStepKind(0);
    } else {
      monitor->finishRun();
    }
  }
  // Not owned, and used without a null check, so it must be set before a poll can end a task;
  // SetUp() does this.
  ProgressMonitor* monitor = nullptr;
  int waiting = 0;
  bool dvd = false;
  int ended = 0;
};

// One monitor with its fakes, already following a run of two tasks when a test body starts.
class ProgressMonitorTest : public ::testing::Test {
 protected:
  // Interface texts are global to the process, so they are set back to English before and after
  // each test; otherwise one test's setLang() would change the texts another expects.
  void SetUp() override {
    resetLangToEnglish();
    queue.monitor = &monitor;
    monitor.setFichier("clip.avi");
    monitor.reset({2, &queue, true});
    monitor.startMonitoring();
  }
  void TearDown() override { resetLangToEnglish(); }

  // Publishes a step as the run would: etat is the percentage of the whole at which the step ends,
  // kind its number. An empty label leaves the stored one alone, so a label not yet read survives
  // a call without one.
  void step(int etat, int kind = 1, const std::string& label = "") {
    store.writeString(kVelmoraKey, "Etat", std::to_string(etat));
    store.writeString(kVelmoraKey, "NumEtape", std::to_string(kind));
    if (!label.empty()) store.writeString(kVelmoraKey, "EtapeEnCours", label);
  }
  // Position within the current step in hundredths of a percent: 5000 is half-way.
  void position(int pos) { store.writeInt("", "MencoderPos", pos); }
  // Brings the bar to `p` percent: one step from 0 to 100, the encoder at p%.
  void barAt(int p) {
    // Two polls are needed: the first takes up the step from 0 to 100, the second applies the
    // position within it. For p = 25 the position is 2500 and the bar reaches 25.
    step(100);
    monitor.pollTick();
    position(p * 100);
    monitor.pollTick();
    ASSERT_EQ(monitor.view().bar, p);
  }

  MemoryStore store;
  test::FakeClock clock;
  FakeProcesses processes;
  FakePowerOff power;
  FakeMonitorHost host;
  FakeQueue queue;
  std::string workDir = test::makeTempDir("work") + "/";
  // Declared last because it is built from the members above, and so it is also destroyed before
  // them.
  ProgressMonitor monitor{store, clock, processes, power, host, workDir};
};

TEST_F(ProgressMonitorTest, BarFollowsTheStepsAndTheEncoder) {
  step(40);
  monitor.pollTick();
  EXPECT_EQ(monitor.vieux(), 0);
  EXPECT_EQ(monitor.jeune(), 40);
  step(100);
  monitor.pollTick();
  EXPECT_EQ(monitor.vieux(), 40);
  EXPECT_EQ(monitor.jeune(), 100);
  EXPECT_EQ(monitor.view().bar, 40);  // a new step starts where the last one ended
  position(5000);
  monitor.pollTick();
  // In hundredths: the step starts at 4000 and spans 60 points, half of which adds 3000.
  EXPECT_EQ(monitor.progresTotale(), 7000);
  EXPECT_EQ(monitor.view().bar, 70);
}

// The span may be negative. From 40 to 28 it is -12 points; half of that takes 600 from 4000 and
// leaves 3400.
TEST_F(ProgressMonitorTest, LaterStepEndingLowerMovesTheBarBack) {
  step(40);
  monitor.pollTick();
  step(28);
  monitor.pollTick();
  position(5000);
  monitor.pollTick();
  EXPECT_EQ(monitor.progresTotale(), 3400);
  EXPECT_EQ(monitor.view().bar, 34);
}

// 12000 would be 120 % of the step, so it is cut to 10000 before the bar is worked out.
TEST_F(ProgressMonitorTest, EncoderPositionIsCappedSoTheBarNeverPasses100) {
  step(100);
  monitor.pollTick();
  position(12000);
  monitor.pollTick();
  EXPECT_EQ(monitor.progress(), 10000);
  EXPECT_EQ(monitor.view().bar, 100);
}

// Before the first step Vieux and Jeune are both 0: the previous run's
// encoder figures, still in the store, must not move the bar.
TEST_F(ProgressMonitorTest, StepOfZeroWidthKeepsTheBarWhateverTheEncoderSays) {
  // A span of zero times any position adds nothing, so even 10000 leaves the bar at 0.
  for (int pos : {0, 9000, 10000}) {
    position(pos);
    monitor.pollTick();
    EXPECT_EQ(monitor.vieux(), monitor.jeune());
    EXPECT_EQ(monitor.view().bar, 0);
  }
}

// Text, an empty value and 250, a number beyond 100 percent, are passed over alike: the last good
// step (40, kind 1) stays in force and the polling goes on.
TEST_F(ProgressMonitorTest, ValuesThatAreNotNumbersChangeNothing) {
  step(40);
  monitor.pollTick();
  store.writeString(kVelmoraKey, "Etat", "abc");
  store.writeString(kVelmoraKey, "NumEtape", "");
  monitor.pollTick();
  store.writeString(kVelmoraKey, "Etat", "250");
  monitor.pollTick();
  EXPECT_EQ(monitor.jeune(), 40);
  EXPECT_EQ(monitor.modeogg(), 1);
  EXPECT_TRUE(monitor.pollTimer().running);
}

TEST_F(ProgressMonitorTest, EachPollOpensTheSettingsKeyCreatingIt) {
  store.deleteKey(kVelmoraKey);
  monitor.pollTick();
  EXPECT_TRUE(store.keyExists(kVelmoraKey));
  // The key made anew holds no step value, which counts as no step yet rather than as an error.
  EXPECT_EQ(monitor.jeune(), 0);
}

// The cases sit at both edges of the bands: bar 0 polls at 200 ms, 1 to 3 at 360, 4 to 8 at 600, 9
// to 20 at 1000, and from 21 on at 1600.
TEST_F(ProgressMonitorTest, IntervalsFollowTheBarPosition) {
  struct Case {
    int bar, poll, time;
  };
  // time -1: the remaining-time interval is left as it was.
  const Case cases[] = {{0, 200, -1},    {1, 360, -1},    {3, 360, -1},
                        {4, 600, 400},   {8, 600, 400},   {9, 1000, 400},
                        {20, 1000, 400}, {21, 1600, 600}, {100, 1600, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bar);
    // A new monitor per case starts its bar at 0; the fixture's own would carry on from the
    // previous case.
    ProgressMonitor m{store, clock, processes, power, host, workDir};
    m.reset({1, &queue, true});
    m.startMonitoring();
    store.writeString(kVelmoraKey, "Etat", "100");
    // The store is shared between the cases, so the previous case's position has to be cleared
    // before the first poll.
    store.writeInt("", "MencoderPos", 0);
    m.pollTick();
    store.writeInt("", "MencoderPos", c.bar * 100);
    m.pollTick();
    ASSERT_EQ(m.view().bar, c.bar);
    const int timeBefore = m.timeTimer().intervalMs;
    // A third poll is needed because a tick picks its interval from the bar the tick before left:
    // the second moves the bar, this one reacts to it.
    m.pollTick();
    EXPECT_EQ(m.pollTimer().intervalMs, c.poll);
    EXPECT_EQ(m.timeTimer().intervalMs, c.time < 0 ? timeBefore : c.time);
    EXPECT_TRUE(m.pollTimer().running);
  }
}

TEST_F(ProgressMonitorTest, ShowsStepLabelOnceAndTheFigures) {
  step(100, 1, "Encoding streams");
  monitor.pollTick();
  EXPECT_EQ(monitor.etapeEnCours(), "Encoding streams");
  // Reading the label removes it from the store, so it is taken once; the monitor keeps its own
  // copy for later polls.
  EXPECT_FALSE(store.readString(kVelmoraKey, "EtapeEnCours"));  // consumed
  EXPECT_EQ(monitor.view().fileText, "Currently encoding : clip.avi");
  EXPECT_EQ(monitor.view().fileHint, "Currently encoding :clip.avi");

  position(4567);
  store.writeInt("", "MencoderSpeed", 25);
  monitor.pollTick();
  const auto& v = monitor.view();
  // 4567 hundredths show as 45.67% for the step, while the total drops the fraction and shows 45%.
  EXPECT_EQ(v.panels[0], "Encoding streams (45.67%)");
  EXPECT_EQ(v.panels[1], "Speed: 25 fps");
  EXPECT_EQ(v.panels[3], "Total : 45%");
  EXPECT_EQ(v.caption, "45% - Encoding in progress - clip.avi");
  EXPECT_EQ(v.tip, "Currently encoding : clip.avi --> 45%");

  position(5);
  monitor.pollTick();
  // 5 hundredths must keep their leading zero: 0.05%, not 0.5%.
  EXPECT_EQ(monitor.view().panels[0], "Encoding streams (0.05%)");
}

// Three polls of the same stored size: with a task still waiting and with a DVD source the panel
// stays empty, and once neither holds the size appears.
TEST_F(ProgressMonitorTest, ProjectedSizeOnlyForTheLastTaskOfAFileRun) {
  monitor.reset({2, &queue, false});
  monitor.startMonitoring();
  store.writeInt("", "MencoderSize", 700);
  queue.waiting = 1;
  monitor.pollTick();
  EXPECT_EQ(monitor.view().panels[2], "");
  EXPECT_FALSE(monitor.timeTimer().running);
  queue.waiting = 0;
  queue.dvd = true;
  monitor.pollTick();
  EXPECT_EQ(monitor.view().panels[2], "");
  queue.dvd = false;
  monitor.pollTick();
  EXPECT_EQ(monitor.view().panels[2], "Estimated filesize: 700 Mo");
  EXPECT_TRUE(monitor.timeTimer().running);
}

// Kind 5 marks the end of a task, and the label then carries the output file's path.
TEST_F(ProgressMonitorTest, TaskEndHandsOverToTheQueue) {
  queue.waiting = 1;
  step(50, 1, "Encoding streams");
  monitor.pollTick();
  step(50, 5, "/out/a.avi");
  monitor.pollTick();
  EXPECT_EQ(queue.ended, 1);
  // The end marker is taken out of the store on hand-over. Left there, the next poll would read it
  // as another task's end.
  EXPECT_FALSE(store.readString(kVelmoraKey, "Etat"));
  EXPECT_FALSE(store.readString(kVelmoraKey, "NumEtape"));
  EXPECT_EQ(monitor.modeogg(), 0);  // the queue started the next task
  EXPECT_TRUE(monitor.pollTimer().running);
  EXPECT_TRUE(monitor.view().visible);

  monitor.pollTick();  // nothing new: no second hand-over
  EXPECT_EQ(queue.ended, 1);
}

TEST_F(ProgressMonitorTest, LastTaskEndClosesWithTheReport) {
  test::writeFile(workDir + "temp.bat", "./mencoder 'a' -o 'b' >> 1.txt 2>> 2.txt\n");
  step(100, 1);
  monitor.pollTick();
  // The verdict goes in before the end step, because the poll that sees the end also collects the
  // verdict.
  JobState(store).publishVerdict({true, "Output check: /out/a.avi: ok"});
  step(100, 5, "/out/a.avi");
  monitor.pollTick();
  EXPECT_EQ(queue.ended, 1);
  EXPECT_TRUE(monitor.stopper());
  EXPECT_FALSE(monitor.view().visible);
  EXPECT_FALSE(monitor.pollTimer().running);
  EXPECT_FALSE(monitor.timeTimer().running);
  EXPECT_EQ(power.calls, 0);
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].summary, "2 tasks have been encoded");
  // The report shows the script's command without its redirections to 1.txt and 2.txt, behind a
  // prompt mark.
  EXPECT_EQ(host.reports[0].lines[4], ">  ./mencoder 'a' -o 'b'");
  EXPECT_NE(host.reports[0].lines.back(), "The encoding process was stopped before the end...");
}

// Each ended task's verdict is collected; a task without one counts as
// failed, the queue goes on either way, and the report says which failed.
TEST_F(ProgressMonitorTest, EveryEndedTaskHasAVerdictThatReachesTheReport) {
  // Two waiting tasks plus the one running make the three that reset() announces.
  queue.waiting = 2;
  monitor.reset({3, &queue, true});
  monitor.startMonitoring();
  const std::string failed =
      "Output check: /out/b.avi: FAILED: audio lasts 0.10 s, expected 3.00 s";
  JobState(store).publishVerdict({true, "Output check: /out/a.avi: ok"});
  step(30, 5, "/out/a.avi");
  monitor.pollTick();
  JobState(store).publishVerdict({false, failed});
  step(60, 5, "/out/b.avi");
  monitor.pollTick();
  step(100, 5, "/out/c.avi");  // its check never ran
  monitor.pollTick();

  EXPECT_EQ(queue.ended, 3);
  ASSERT_EQ(monitor.verdicts().size(), 3u);
  EXPECT_TRUE(monitor.verdicts()[0].ok);
  EXPECT_EQ(monitor.verdicts()[1], (TaskVerdict{false, failed}));
  EXPECT_FALSE(monitor.verdicts()[2].ok);
  // The third task publishes nothing, and b.avi's verdict is not taken for it: a collected verdict
  // counts once.
  EXPECT_NE(monitor.verdicts()[2].line.find("was not checked"), std::string::npos);
  ASSERT_EQ(host.reports.size(), 1u);
  // Of three tasks a.avi passed; b.avi failed its check and c.avi had none, which makes two
  // failures.
  EXPECT_EQ(host.reports[0].summary, "1 tasks have been encoded, 2 failed the output check");
  const auto& lines = host.reports[0].lines;
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], failed);
  EXPECT_EQ(lines[lines.size() - 3], "Output check: /out/a.avi: ok");

  monitor.reset({1, &queue, true});  // a new run forgets the old verdicts
  EXPECT_TRUE(monitor.verdicts().empty());
}

// Once the power-off is accepted the run is not closed: the window stays and polls on, and no
// report opens while the machine goes down.
TEST_F(ProgressMonitorTest, PowerOffKeepsTheWindowPolling) {
  monitor.setShutdownWhenFinished(true);
  step(100, 5, "/out/a.avi");
  monitor.pollTick();
  EXPECT_EQ(power.calls, 1);
  EXPECT_TRUE(monitor.view().visible);
  EXPECT_TRUE(monitor.pollTimer().running);
  EXPECT_FALSE(monitor.timeTimer().running);
  EXPECT_TRUE(host.reports.empty());
}

// A refusal falls back to the ordinary end with its report, and the request is not repeated.
TEST_F(ProgressMonitorTest, RefusedPowerOffEndsTheRunNormally) {
  monitor.setShutdownWhenFinished(true);
  power.refuse = true;
  step(100, 5, "/out/a.avi");
  monitor.pollTick();
  EXPECT_EQ(power.calls, 1);
  EXPECT_FALSE(monitor.view().visible);
  EXPECT_EQ(host.reports.size(), 1u);
}

// mettreEnIdle() tells whether a priority request is still open. Finding no encoder or being
// refused leaves it open for the next poll; success closes it, until selectPriority() or a new
// step opens it again.
TEST_F(ProgressMonitorTest, PriorityIsRetriedUntilEveryEncoderHasIt) {
  EXPECT_TRUE(monitor.mettreEnIdle());
  processes.priorityOutcome = PriorityOutcome::NoProcess;
  monitor.pollTick();
  EXPECT_TRUE(monitor.mettreEnIdle());
  EXPECT_EQ(processes.lastPriority, EncoderPriority::Idle);  // first entry
  processes.priorityOutcome = PriorityOutcome::Refused;
  monitor.pollTick();
  EXPECT_TRUE(monitor.mettreEnIdle());
  processes.priorityOutcome = PriorityOutcome::Applied;
  monitor.pollTick();
  EXPECT_FALSE(monitor.mettreEnIdle());
  // The count is taken after the request closed, so that an unchanged count proves a later poll
  // leaves the processes alone.
  const int calls = processes.priorityCalls;
  monitor.pollTick();
  EXPECT_EQ(processes.priorityCalls, calls);  // nothing to do

  monitor.selectPriority(2);
  EXPECT_TRUE(monitor.mettreEnIdle());
  monitor.pollTick();
  EXPECT_EQ(processes.lastPriority, EncoderPriority::High);

  step(30);  // a new step raises the request again
  monitor.pollTick();
  EXPECT_TRUE(monitor.mettreEnIdle());
}

TEST(PriorityMappingTest, ListPositionsMapToNiceValues) {
  EXPECT_EQ(niceValue(priorityAt(0)), 19);
  EXPECT_EQ(niceValue(priorityAt(1)), 0);
  EXPECT_EQ(niceValue(priorityAt(2)), -10);
  // A position of -1, as a list gives with nothing selected, falls back to the lowest priority.
  EXPECT_EQ(priorityAt(-1), EncoderPriority::Idle);
}

// The raw estimate R is elapsed time * (100 - bar) / bar, here three times the elapsed time as the
// bar stays at 25. What is shown blends R with the previous figure, so it lags behind a sudden
// jump.
TEST_F(ProgressMonitorTest, RemainingTimeIsSmoothed) {
  barAt(25);
  clock.advanceSeconds(10);
  monitor.timeTick();
  EXPECT_EQ(monitor.tempsRestant(), 30);  // 10 s for 25 %: replaced outright
  EXPECT_EQ(monitor.view().timeText, "Estimated time remaining --> 30 s");
  clock.advanceSeconds(10);
  monitor.timeTick();
  EXPECT_EQ(monitor.tempsRestant(), 45);  // R = 60, mean with 30
  clock.advanceSeconds(20);
  monitor.timeTick();
  EXPECT_EQ(monitor.tempsRestant(), 70);  // R = 120: (120 + 2 * 45) / 3
  // From 70 s on the text counts whole minutes, and the 10 s left over are dropped.
  EXPECT_EQ(monitor.view().timeText, "Estimated time remaining --> 0 h 1 m");
}

// At bar 0 there is nothing to divide by, so even after 100 s no estimate is made and the text
// stays empty.
TEST_F(ProgressMonitorTest, RemainingTimeWaitsForTheFirstPercent) {
  clock.advanceSeconds(100);
  monitor.timeTick();
  EXPECT_EQ(monitor.tempsRestant(), 0);
  EXPECT_EQ(monitor.view().timeText, "");
}

TEST_F(ProgressMonitorTest, RemainingTimeCarriesOverIntoTheNextRun) {
  barAt(50);
  clock.advanceSeconds(10);
  monitor.timeTick();
  EXPECT_EQ(monitor.tempsRestant(), 10);
  monitor.reset({1, &queue, true});  // a new run starts now
  monitor.startMonitoring();
  // The elapsed time restarts with the run: 20 s at half-way gives R = 20, where counting from the
  // first run would give 30.
  barAt(50);
  clock.advanceSeconds(20);
  monitor.timeTick();
  EXPECT_EQ(monitor.tempsRestant(), 15);  // (20 + 10) / 2: the last run's figure still counts
}

TEST(RemainingTimeTextTest, SecondsUpToAMinuteThenHoursAndMinutes) {
  EXPECT_EQ(ProgressMonitor::remainingTimeText(60), "Estimated time remaining --> 60 s");
  EXPECT_EQ(ProgressMonitor::remainingTimeText(61), "Estimated time remaining --> 0 h 1 m");
  // 3725 s are 1 h, 2 min and 5 s; the seconds are not shown.
  EXPECT_EQ(ProgressMonitor::remainingTimeText(3725), "Estimated time remaining --> 1 h 2 m");
}

// The suffix " --> 5%" takes 7 characters, so fits is 55 long and fills the 62 exactly. One more
// character drops the file text in favour of the progress wording.
TEST(TipTextTest, FallsBackToShorterFormsPast62Characters) {
  resetLangToEnglish();
  const std::string fits(62 - std::string(" --> 5%").size(), 'x');
  EXPECT_EQ(ProgressMonitor::tipText(fits, 5), fits + " --> 5%");
  EXPECT_EQ(ProgressMonitor::tipText(fits + "x", 5), "Encoding in progress  |  5%");
  // 60 characters plus "  |  100%" make 69, so the second form is too long as well and the
  // program's name takes its place.
  setLang("Lang_EncodingInProgress", std::string(60, 'e'));
  EXPECT_EQ(ProgressMonitor::tipText(fits + "x", 100), "Velmora  |  100%");
  resetLangToEnglish();
  // Characters, not bytes: 55 accented letters fit.
  std::string accented;
  // Each letter is two bytes in UTF-8: with the suffix the text is 117 bytes but 62 characters,
  // just within the limit.
  for (int i = 0; i < 55; ++i) accented += "\xC3\xA9";
  EXPECT_EQ(ProgressMonitor::tipText(accented, 5), accented + " --> 5%");
}

// stop() goes on to close the window, which ends processes in its turn, so both phases need a
// limit: without one, an encoder that ignores the requests would hang the program here.
TEST_F(ProgressMonitorTest, StopEndsTheRunWithinItsBound) {
  processes.aliveScans = -1;  // an encoder that never goes away
  monitor.stop();
  EXPECT_EQ(store.readString(kVelmoraKey, "Stopper"), "oui");
  EXPECT_TRUE(monitor.stopAvantLaFin());
  EXPECT_FALSE(monitor.view().visible);
  EXPECT_FALSE(monitor.pollTimer().running);
  EXPECT_FALSE(monitor.timeTimer().running);
  // Stop: 3 + 36 rounds; close: 3 + 37 rounds.
  EXPECT_EQ(processes.ended, 3 + 36 + 3 + 37);
  // Close and quit requests are made in the rounds alone, 73 in total; the three opening calls of
  // each phase add only to ended.
  EXPECT_EQ(processes.closes, 36 + 37);
  EXPECT_EQ(processes.quits, 36 + 37);
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].lines.back(), "The encoding process was stopped before the end...");
}

TEST_F(ProgressMonitorTest, StopRoundsEndOnceTheEncoderIsGone) {
  processes.aliveScans = 2;  // found by the first scan and the one after the close request
  monitor.stop();
  EXPECT_EQ(processes.closes, 1);
  EXPECT_EQ(processes.quits, 1);
  // Stop makes its three opening calls and one round. By the time of the close the encoder is
  // gone, so its three calls are followed by no round.
  EXPECT_EQ(processes.ended, 3 + 1 + 3);
}

// Closing the window in mid-run counts as a stop: the store gets the stop mark and the report ends
// with the stopped line.
TEST_F(ProgressMonitorTest, ClosingTheWindowDuringARunStopsIt) {
  step(50, 1);
  monitor.pollTick();
  monitor.close();
  EXPECT_EQ(store.readString(kVelmoraKey, "Stopper"), "oui");
  EXPECT_EQ(processes.ended, 3);
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].lines.back(), "The encoding process was stopped before the end...");
}

// With the host closing, close() merely hides the window and its icon: no process is ended, no
// stop mark is written and no report opens.
TEST_F(ProgressMonitorTest, ClosesQuietlyWhenTheApplicationEnds) {
  monitor.reduceToIcon();
  EXPECT_TRUE(monitor.view().iconified);
  host.closing = true;
  monitor.close();
  EXPECT_FALSE(monitor.view().visible);
  EXPECT_FALSE(monitor.view().iconified);
  EXPECT_EQ(processes.ended, 0);
  EXPECT_TRUE(host.reports.empty());
  EXPECT_FALSE(store.readString(kVelmoraKey, "Stopper"));
}

// After a preview the host is asked to show its log window, but no report is built to fill it.
TEST_F(ProgressMonitorTest, PreviewRunShowsTheLogWindowUnfilled) {
  monitor.setPreviewRunning(true);
  step(100, 5, "/out/a.avi");
  monitor.pollTick();
  EXPECT_EQ(host.previewShows, 1);
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(ProgressMonitorTest, UnreadableOutputIsRetriedThenReported) {
  // A folder under the log's name passes a check for existence yet cannot be loaded, which is the
  // state that calls for a retry.
  std::filesystem::create_directory(workDir + "1.txt");  // exists, cannot be read as a file
  test::writeFile(workDir + "2.txt", "a\nb\nc\nd\nencoder error\n");
  processes.aliveScans = 0;
  monitor.close();
  // Nothing sleeps: the retry is a timer of three ticks.
  EXPECT_EQ(clock.sleeps(), 0);
  EXPECT_TRUE(host.reports.empty());
  ASSERT_EQ(monitor.retryTimer(), (TimerState{true, ProgressMonitor::kLogRetryWaitMs}));
  // The report is held back until the third tick. Ticks are called by hand, so the wait costs no
  // real time.
  for (int tick = 0; tick < 3; ++tick) monitor.retryTick();
  EXPECT_FALSE(monitor.retryTimer().running);
  // Three end requests belong to the close and three more to the retry, in case a process still
  // holds the output.
  EXPECT_EQ(processes.ended, 3 + 3);
  ASSERT_EQ(host.reports.size(), 1u);
  const auto& lines = host.reports[0].lines;
  // Giving up on 1.txt does not lose the report: a warning names the file, and the lines of 2.txt
  // still follow into it.
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "WARNING: Unable to load \"" + workDir + "1.txt\""),
      lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "a"), lines.end());
  // The encoder's last line is its own, not one the script echoed.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "encoder error"), lines.end());
}

// Reducing to the icon and restoring change how the window is shown, while the tip keeps carrying
// the bar's percentage.
TEST_F(ProgressMonitorTest, TrayIconRoundTrip) {
  barAt(12);
  monitor.reduceToIcon();
  EXPECT_TRUE(monitor.view().iconified);
  EXPECT_EQ(monitor.view().tip, " --> 12%");  // no label read yet
  monitor.restoreFromIcon();
  EXPECT_FALSE(monitor.view().iconified);
}

}  // namespace
}  // namespace velmora
