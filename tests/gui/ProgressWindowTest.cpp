// The progress window offscreen, driven by the progress monitor with a fake
// clock, the job-state values a step runner and encoder would write, and
// fake processes: what it shows, its timers, and what its controls do.

#include "jobs/widgets/ProgressWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSystemTrayIcon>
#include <QTimer>

#include "core/LangTexts.h"
#include "platform/MemoryStore.h"
#include "tests/gui/ProgramFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Joins a real monitor and a real window over a store that the tests write to. The tests call the
// monitor's ticks directly instead of waiting for the window's timers. Members are built in the
// order they are declared and destroyed in reverse, so what the monitor and the window are given
// must stand above them.
class ProgressWindowTest : public ::testing::Test {
 protected:
  // A second call in one test replaces the window, while the monitor, the store and the main
  // window stay the same.
  void open(bool tray = false) {
    window = std::make_unique<ProgressWindow>(
        ProgressWindowParts{monitor, &mainWindow, workDir, false, [tray] { return tray; }});
    WindowTexts texts;
    texts.caption = "Encoding in progress...";
    texts.controls["Label3"].caption = "Encoding in progress. Please wait...";
    texts.controls["Button1"].caption = "Stop this task";
    window->applyTexts(texts);
    mainWindow.show();
  }
  // Can be called again within a test: it sets the preview flag and the file name, then resets the
  // monitor before monitoring starts. The name is the one that comes back in titles and labels, as
  // in "Currently encoding : clip.avi".
  void startRun(bool preview = false) {
    monitor.setPreviewRunning(preview);
    monitor.setFichier("clip.avi");
    monitor.reset({1, nullptr, true});
    monitor.startMonitoring();
  }
  // What the step runner and the encoder write.
  void step(int etat, int kind, const std::string& label = "") {
    // The state and the step kind are stored as strings, while the position and speed figures are
    // stored as integers under another key.
    store.writeString(kVelmoraKey, "Etat", std::to_string(etat));
    store.writeString(kVelmoraKey, "NumEtape", std::to_string(kind));
    // Without a label the last one stays in the store, so a later barAt() does not wipe the text
    // of an earlier step.
    if (!label.empty()) store.writeString(kVelmoraKey, "EtapeEnCours", label);
  }
  void position(int pos) { store.writeInt("", "MencoderPos", pos); }
  // The position counts hundredths of a percent, so barAt(30) writes 3000. The step gets a tick of
  // its own before the position is written, as in a run where the step is announced before its
  // first figures.
  void barAt(int percent) {
    step(100, 1);
    monitor.pollTick();
    position(percent * 100);
    monitor.pollTick();
  }
  template <typename Widget = QWidget>
  Widget* find(const char* name) {
    auto* widget = window->control<Widget>(name);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(widget) << name;
    return widget;
  }
  QString text(const char* name) { return find<QLabel>(name)->text(); }

  // A QWidget cannot be made without an application object, and mainWindow below is a plain
  // member, so this line must stay above it.
  QApplication& application = test::programApplication();  // before any widget
  MemoryStore store;
  test::FakeClock clock;
  test::FakeProcesses processes;
  test::FakePowerOff powerOff;
  test::FakeMonitorHost host;
  std::string workDir = test::makeTempDir("work") + "/";
  ProgressMonitor monitor{store, clock, processes, powerOff, host, workDir};
  QWidget mainWindow;
  // Declared last and so destroyed first, while the monitor and the main window it was given still
  // exist.
  std::unique_ptr<ProgressWindow> window;
};

TEST_F(ProgressWindowTest, ShowsTheRunAsTheMonitorFollowsIt) {
  open();
  EXPECT_FALSE(window->isVisible());
  startRun();
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(window->size(), QSize(563, 275));
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window->parentWidget(), nullptr);
  // The string that qPrintable points into lives only until the end of the full expression, so the
  // lookup has to happen inside the same statement.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(find(qPrintable(QString("StatusBar1Panel%1").arg(i)))->width(),
              ProgressWindow::kPanelWidths[i]);
  // Before the first figures: the language's texts.
  EXPECT_EQ(window->windowTitle(), "Encoding in progress...");
  EXPECT_EQ(text("Label3"), "Encoding in progress. Please wait...");
  auto* combo = find<QComboBox>("ComboBox1");
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "Normal");
  EXPECT_EQ(combo->itemText(2), "Highest");
  EXPECT_EQ(combo->currentIndex(), 0);

  step(100, 1, "Encoding the video");
  monitor.pollTick();
  // 4567 shows as 45.67% in the first panel, but as 45% on the bar, in the title and in the total:
  // the fraction is cut off, not rounded up to 46.
  position(4567);
  store.writeInt("", "MencoderSpeed", 48);
  monitor.pollTick();
  EXPECT_EQ(find<QProgressBar>("ProgressCyl1")->text(), "45%");
  EXPECT_EQ(window->windowTitle(), "45% - Encoding in progress - clip.avi");
  EXPECT_EQ(text("Label2"), "Currently encoding : clip.avi");
  EXPECT_EQ(find("Label2")->toolTip(), "Currently encoding :clip.avi");
  EXPECT_EQ(window->panelText(0), "Encoding the video (45.67%)");
  EXPECT_EQ(window->panelText(1), "Speed: 48 fps");
  EXPECT_EQ(window->panelText(3), "Total : 45%");

  // 9 s in at 45 %: 11 s to go.
  clock.advanceSeconds(9);
  // The rest is worked out from the time used so far: 9 s * (100 - 45) / 45 = 11 s.
  monitor.timeTick();
  EXPECT_EQ(text("Label3"), "Estimated time remaining --> 11 s");
}

TEST_F(ProgressWindowTest, TimersFollowTheBarPosition) {
  open();
  startRun();
  QTimer* timer1 = window->timer("Timer1");
  QTimer* timer3 = window->timer("Timer3");
  ASSERT_TRUE(timer1 && timer3);
  EXPECT_TRUE(timer1->isActive());
  EXPECT_TRUE(timer3->isActive());
  // Below 4 % Timer3 keeps the interval it had, so the cases run in order.
  const struct {
    // The poll and time columns are the expected intervals of Timer1 and Timer3 in milliseconds.
    // The rows sit on both sides of each change: 3 and 4, 8 and 9, 20 and 21. The last row shows
    // Timer3 keeping the 600 that the row for 21 gave it, even though the run was started again.
    int bar, poll, time;
  } cases[] = {{1, 360, 3600}, {3, 360, 3600},  {4, 600, 400},   {8, 600, 400},
               {9, 1000, 400}, {20, 1000, 400}, {21, 1600, 600}, {0, 200, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bar);
    startRun();
    // The second tick in barAt() moves the bar but still picks the intervals from the old
    // position. For the row with 4, only the extra tick below starts at 4 and sets 600 and 400.
    barAt(c.bar);
    monitor.pollTick();  // the intervals follow the bar the tick starts with
    EXPECT_TRUE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), c.poll);
    EXPECT_EQ(timer3->interval(), c.time);
  }
}

TEST_F(ProgressWindowTest, StopEndsTheRunAndShowsTheReport) {
  open();
  startRun();
  barAt(30);
  QTest::mouseClick(find("Button1"), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->timer("Timer1")->isActive());
  EXPECT_FALSE(window->timer("Timer3")->isActive());
  EXPECT_TRUE(monitor.stopAvantLaFin());
  EXPECT_GE(processes.ended, 3);
  // ASSERT, since the next line reads the first report and must not run on an empty list.
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].lines.back(), "The encoding process was stopped before the end...");
  EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(ProgressWindowTest, ClosingTheWindowDuringARunStopsIt) {
  open();
  startRun();
  barAt(30);
  // Closing has to end the run just as the stop button does, with one report, and it also leaves
  // the stop flag in the store as "oui".
  window->close();
  EXPECT_TRUE(monitor.stopper());
  EXPECT_TRUE(monitor.stopAvantLaFin());
  EXPECT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(store.readString(kVelmoraKey, "Stopper"), "oui");
}

TEST_F(ProgressWindowTest, AfterAPreviewTheLogWindowShowsUnfilled) {
  open();
  monitor.setShutdownWhenFinished(true);
  startRun(true);
  auto* shutdown = find<QCheckBox>("dxCheckbox3");
  // During a preview the box cannot be changed, but it still shows the choice made before the run.
  EXPECT_FALSE(shutdown->isEnabled());
  EXPECT_TRUE(shutdown->isChecked());
  step(100, 5, "/out/clip.avi");
  monitor.pollTick();  // no queue: the run ends, and the box asks for the power-off
  EXPECT_EQ(powerOff.calls, 1);

  powerOff.refuse = true;
  startRun(true);
  window->close();
  // The count covers both runs of this test, so the log was shown for just one of them, and
  // neither run made a report.
  EXPECT_EQ(host.previewShows, 1);
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(ProgressWindowTest, ThePriorityAndTheShutdownBoxGoToTheMonitor) {
  open();
  startRun();
  auto* combo = find<QComboBox>("ComboBox1");
  combo->setFocus();
  // The list starts at index 0, so two presses of Down end at index 2.
  QTest::keyClick(combo, Qt::Key_Down);
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(monitor.view().selectedPriority, 2);
  EXPECT_TRUE(monitor.mettreEnIdle());
  // The processes are checked only after a tick, since the choice is first kept in the monitor and
  // then applied to them.
  monitor.pollTick();
  EXPECT_EQ(processes.lastPriority, priorityAt(2));

  auto* shutdown = find<QCheckBox>("dxCheckbox3");
  ASSERT_TRUE(shutdown->isEnabled());
  // A check box reacts only inside the click area its style gives it, which can be narrower than
  // the widget. A point near the left edge hits the indicator, where the middle might miss.
  QTest::mouseClick(shutdown, Qt::LeftButton, {}, QPoint(8, shutdown->height() / 2));
  EXPECT_TRUE(monitor.shutdownWhenFinished());
}

// With a notification area both windows hide behind the icon and a click
// brings them back; without one both go to the taskbar.
TEST_F(ProgressWindowTest, ReduceToIconUsesTheTrayOrTheTaskbar) {
  // Both passes share one monitor, so each ends with monitor.stop() before the next opens a new
  // window and starts a run.
  for (bool tray : {true, false}) {
    SCOPED_TRACE(tray ? "tray" : "taskbar");
    open(tray);
    startRun();
    step(100, 1, "Encoding the video");
    barAt(30);
    QTest::mouseClick(find("futureImage16"), Qt::LeftButton);
    ASSERT_TRUE(monitor.view().iconified);
    QSystemTrayIcon* icon = window->trayIcon();
    if (tray) {
      EXPECT_FALSE(window->isVisible());
      EXPECT_FALSE(mainWindow.isVisible());
      EXPECT_TRUE(icon->isVisible());
      EXPECT_EQ(icon->toolTip(), QString::fromStdString(monitor.view().tip));
      EXPECT_EQ(icon->toolTip(), "Currently encoding : clip.avi --> 30%");
      // The signal is emitted by hand because offscreen there is no notification area to click in.
      emit icon->activated(QSystemTrayIcon::Trigger);
    } else {
      EXPECT_TRUE(window->isMinimized());
      EXPECT_TRUE(mainWindow.isMinimized());
      EXPECT_FALSE(icon->isVisible());
      // Stands in for the user picking the window in the taskbar. Restoring this window must bring
      // the main window back too, as checked below.
      window->showNormal();
    }
    EXPECT_FALSE(monitor.view().iconified);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(mainWindow.isMinimized());
    EXPECT_FALSE(icon->isVisible());
    monitor.stop();
  }
}

}  // namespace
}  // namespace velmora
