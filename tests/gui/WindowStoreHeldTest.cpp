// The window's runs beside a settings store that another process keeps
// locked (an `sqlite3` shell left in a write transaction): the progress
// window says within a second what the run waits for and which process
// holds the store, the run gives up after the store's busy limit with the
// log window's summary saying why (or begins once the store is free), and
// the interface goes on meanwhile. The real store, step runner and MEncoder;
// the shell is another process.

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/LanguageChoice.h"
#include "core/ScriptDialect.h"
#include "dialogs/widgets/LogWindow.h"
#include "jobs/StoreHoldTexts.h"
#include "jobs/widgets/ProgressWindow.h"
#include "platform/ProcStat.h"
#include "platform/RunGroup.h"
#include "platform/RunLock.h"
#include "tests/gui/ProgramFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeStoreHold.h"
#include "tests/support/HeldStoreProcess.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The longest time the interface thread went without running its event
// loop, from a 10 ms timer's beats.
class InterfaceBeat {
 public:
  InterfaceBeat() {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
    timer_.start(10);
  }
  // Measured around code that runs on the interface thread too.
  template <typename Body>
  void around(Body body) {
    beat();
    body();
    beat();
  }
  qint64 longestMs() const { return longest_; }

 private:
  void beat() {
    const qint64 now = clock_.elapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QElapsedTimer clock_;
  QTimer timer_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The run's process group while its encoder works, else 0.
pid_t encodingGroup(const std::string& workDir) {
  const pid_t group = RunGroup::find(workDir).value_or(0);
  for (const ProcStat& member : liveGroupMembers(group).value_or(std::vector<ProcStat>{}))
    if (member.name == "mencoder") return group;
  return 0;
}

bool groupAlive(pid_t group) {
  return !liveGroupMembers(group).value_or(std::vector<ProcStat>{}).empty();
}

class WindowStoreHeldTest : public test::ProgramFixture {
 protected:
  // The source chosen with the browse button, identified, PDA.
  void chooseSource(const std::string& clip) {
    start();
    model().futureImage1Click();  // PDA
    source_ = dir_ + "/holiday.mpg";
    test::writeFile(source_, test::readFile(clip));
    dialogs_.openFilesAnswers.push_back({source_});
    click("Button1");
    ASSERT_TRUE(test::waitFor([&] {
      return !program_->selection().busy() && !find<QLineEdit>("Edit5")->text().isEmpty();
    }));
    output_ = find<QLineEdit>("Edit5")->text().toStdString();
  }

  QString topLine() { return program_->progressWindow()->control<QLabel>("Label3")->text(); }
  QString summary() { return program_->logWindow()->control<QLabel>("Label1")->text(); }
  bool logShown() { return program_->logWindow()->isVisible(); }
  // What the progress window says while the store is held by `holder`.
  static QString waitingFor(const test::HeldStoreProcess& holder) {
    return QString("Waiting for the settings store: process %1 (sqlite3) is writing to it")
        .arg(holder.pid());
  }
  // Waits, the event loop running, until the window says what the run waits
  // for; how long that took.
  double untilTheWaitIsSaid(const test::HeldStoreProcess& holder) {
    const auto asked = Clock::now();
    EXPECT_TRUE(test::waitFor([&] { return topLine() == waitingFor(holder); }, 20s))
        << topLine().toStdString();
    return secondsSince(asked);
  }

  std::string dir_ = test::makeTempDir("films");
  std::string source_;
  std::string output_;
};

// Held before "Encode Now" and for longer than the busy limit: nothing of
// the run starts, the window goes on, the run gives up and says why.
TEST_F(WindowStoreHeldTest, ARunOnAHeldStoreSaysWhoHoldsItAndGivesUpWithoutFreezingTheWindow) {
  ASSERT_NO_FATAL_FAILURE(chooseSource(test::media::mpeg2ProgramStream()));
  test::HeldStoreProcess holder;
  ASSERT_TRUE(holder.held());
  InterfaceBeat beat;
  // A setting changed while the store is held: its write fails after a
  // moment, the window goes on.
  QElapsedTimer setting;
  setting.start();
  beat.around([&] { click("dxCheckbox3"); });
  std::printf("a setting's click took %lld ms\n", static_cast<long long>(setting.elapsed()));
  EXPECT_LT(setting.elapsed(), StoreHold::kGiveUpMs / 4);
  const auto started = Clock::now();
  beat.around([&] { click("dxButton1"); });
  EXPECT_TRUE(program_->progressWindow()->isVisible());
  const double said = untilTheWaitIsSaid(holder);
  std::printf("the wait was said %.2f s after the click\n", said);
  // Half a second of hold, then the next look (a second at most on an idle
  // machine; the model test times it on its clock).
  EXPECT_LT(said, StoreHold::kGiveUpMs / 1000.0 / 2);
  EXPECT_EQ(program_->progressWindow()->windowTitle(), waitingFor(holder));

  ASSERT_TRUE(test::waitFor([&] { return logShown(); }, 60s)) << "the run never gave up";
  const double gaveUp = secondsSince(started);
  std::printf("gave up after %.2f s; the interface thread's longest stop: %lld ms\n", gaveUp,
              static_cast<long long>(beat.longestMs()));
  EXPECT_GE(gaveUp, StoreHold::kGiveUpMs / 1000.0);
  EXPECT_LT(beat.longestMs(), StoreHold::kGiveUpMs / 4) << "the window froze";
  EXPECT_EQ(
      summary(),
      QString("Given up: the settings store is locked by process %1 (sqlite3)").arg(holder.pid()));
  const QLabel* line = program_->logWindow()->control<QLabel>("Label1");
  EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width())
      << "the summary does not fit its line";
  EXPECT_NE(
      program_->logModel().logText().find("has been locked by process " +
                                          std::to_string(holder.pid()) + " (sqlite3) for 8 s"),
      std::string::npos)
      << program_->logModel().logText();
  EXPECT_FALSE(program_->progressWindow()->isVisible());
  EXPECT_FALSE(program_->runs().holdsLock());
  EXPECT_EQ(model().ListBox1().size(), 1u) << "the task was lost";
  EXPECT_FALSE(test::fileExists(output_));

  // Closing the program while the store is still held ends it at once.
  QElapsedTimer closing;
  closing.start();
  window_->close();
  std::printf("the window closed in %lld ms\n", static_cast<long long>(closing.elapsed()));
  EXPECT_LT(closing.elapsed(), StoreHold::kGiveUpMs / 4);
}

// Held before the run and released once the wait is said: the run begins
// then and makes its file.
TEST_F(WindowStoreHeldTest, ARunBeginsOnceTheStoreIsFree) {
  ASSERT_NO_FATAL_FAILURE(chooseSource(test::media::mpeg2ProgramStream()));
  test::HeldStoreProcess holder;
  ASSERT_TRUE(holder.held());
  click("dxButton1");
  untilTheWaitIsSaid(holder);
  EXPECT_FALSE(RunGroup::find(program_->workDir())) << "a process of the run started";
  holder.release();
  ASSERT_TRUE(test::waitFor([&] { return logShown(); }, 90s)) << "the run did not end";
  EXPECT_EQ(summary(), "1 tasks have been encoded");
  EXPECT_TRUE(test::fileExists(output_));
}

// Taken while the encoder works: the run's processes cannot report any
// more; the window says so, stops the run and says why.
TEST_F(WindowStoreHeldTest, AStoreTakenWhileTheRunEncodesStopsItWithAClearMessage) {
  const std::string clip = dir_ + "/long.mpg";
  ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=120 "
                         "-f lavfi -i sine=duration=120 -c:v mpeg2video -c:a mp2 " +
                         ScriptDialect::posix().quote(clip))
                            .c_str()),
            0);
  ASSERT_NO_FATAL_FAILURE(chooseSource(clip));
  click("dxButton1");
  pid_t group = 0;
  ASSERT_TRUE(
      test::waitFor([&] { return (group = encodingGroup(program_->workDir())) != 0; }, 60s));
  std::optional<test::HeldStoreProcess> holder;
  InterfaceBeat beat;
  holder.emplace();
  ASSERT_TRUE(holder->held());
  const auto taken = Clock::now();
  const double said = untilTheWaitIsSaid(*holder);
  std::printf("the wait was said %.2f s after the store was taken\n", said);
  // Half a second of hold, then the next look (a second at most on an idle
  // machine; the model test times it on its clock).
  EXPECT_LT(said, StoreHold::kGiveUpMs / 1000.0 / 2);
  ASSERT_TRUE(test::waitFor([&] { return logShown(); }, 60s)) << "the run never gave up";
  std::printf("stopped %.2f s after the store was taken; longest stop: %lld ms\n",
              secondsSince(taken), static_cast<long long>(beat.longestMs()));
  EXPECT_LT(beat.longestMs(), StoreHold::kGiveUpMs / 4) << "the window froze";
  EXPECT_EQ(
      summary(),
      QString("Given up: the settings store is locked by process %1 (sqlite3)").arg(holder->pid()));
  EXPECT_TRUE(test::waitFor([&] { return !groupAlive(group); }, 10s))
      << "a process of the run is left";
  EXPECT_FALSE(test::fileExists(output_));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The waiting line and the summary fit their boxes in every language, for a
// holder with the longest process id the kernel gives.
TEST_F(WindowStoreHeldTest, TheTextsFitTheirLinesInEveryLanguage) {
  start();
  test::FakeClock clock;
  test::FakeStoreHold hold(clock);
  hold.take(StoreWriter{4194304, "sqlite3"});
  clock.advanceMs(StoreHold::kGiveUpMs);
  ASSERT_EQ(hold.check(), StoreHold::State::GaveUp);
  const QLabel* top = program_->progressWindow()->control<QLabel>("Label3");
  const QLabel* summary = program_->logWindow()->control<QLabel>("Label1");
  for (std::string_view code : kLanguageCodes) {
    if (code == "test") continue;
    program_->language().ComboBox1Change(std::string(code));
    for (const auto& [label, text] :
         {std::pair{top, storeWaitingText(hold)}, std::pair{summary, storeGaveUpSummary(hold)}}) {
      const int needed = label->fontMetrics().horizontalAdvance(QString::fromStdString(text));
      EXPECT_LE(needed, label->contentsRect().width())
          << code << " " << label->objectName().toStdString() << ": " << text;
    }
  }
}

}  // namespace
}  // namespace velmora
