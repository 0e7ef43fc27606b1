// Whole runs the way the interface makes them, on real processes: the queue
// runner writes each task's script into the working directory, starts the
// real step runner (VidIzo) detached in its own process group, the script
// encodes with the real MEncoder (through the encoder wrapper when it is
// built), and the progress window's model follows the run through the
// per-user store, driven by real time. Outputs are checked by identifying
// them (FourCC, picture size, duration), never by their bytes.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

#include "app/SilentMainModelHost.h"
#include "app/WorkingDirectory.h"
#include "core/ScriptDialect.h"
#include "core/Text.h"
#include "jobs/ProcessStepRunnerLauncher.h"
#include "jobs/QueueRunner.h"
#include "jobs/RunDriver.h"
#include "platform/JobState.h"
#include "platform/ProcStat.h"
#include "platform/RunGroup.h"
#include "platform/RunProcesses.h"
#include "platform/SqliteStore.h"
#include "preview/PreviewEnd.h"
#include "preview/SyncRepair.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeLaunchers.h"
#include "tests/support/FakeQueueRunnerHost.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/SyncSources.h"
#include "tests/support/SyncTitleSet.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kRunLimitMs = 300'000;

// What ffprobe says about a file.
struct Identity {
  std::string fourCC;  // the video stream's codec tag
  int width = 0;
  int height = 0;
  double seconds = 0;
  bool audio = false;
};

Identity identify(const std::string& path) {
  const ScriptDialect& sh = ScriptDialect::posix();
  const std::string command =
      "ffprobe -v error -show_entries stream=codec_type,codec_tag_string,width,height"
      ":format=duration -of default=noprint_wrappers=1 " +
      sh.quote(path) + " 2>/dev/null";
  Identity id;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return id;
  char buffer[512];
  std::string type;
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    const std::string line = trim(buffer);
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "codec_type") type = value;
    if (key == "codec_type" && value == "audio") id.audio = true;
    if (type == "video" && key == "codec_tag_string") id.fourCC = value;
    if (type == "video" && key == "width") id.width = std::atoi(value.c_str());
    if (type == "video" && key == "height") id.height = std::atoi(value.c_str());
    if (key == "duration" && value != "N/A") id.seconds = std::atof(value.c_str());
  }
  ::pclose(pipe);
  return id;
}

// Live (not ended) processes of process group `group`, whatever their name.
std::vector<std::string> liveMembers(pid_t group) {
  std::vector<std::string> found;
  for (const ProcStat& member : liveGroupMembers(group).value_or(std::vector<ProcStat>{}))
    found.push_back(std::to_string(member.pid) + " (" + member.name + ")");
  return found;
}

class FirstRandom final : public RandomSource {
 public:
  int below(int) override { return 0; }
};

class RunE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::fileExists(test::binDir() + "/VidIzo")) << "build the VidIzo target first";
    ASSERT_TRUE(store->isOpen()) << store->lastError();
    WorkingDirectoryConfig config;
    config.systemTempDir = std::getenv("TMPDIR");
    config.uid = ::getuid();
    config.programDir = test::binDir();
    config.homeDir = std::getenv("HOME");
    workingDirectory = std::make_unique<WorkingDirectory>(*store, config);
    workingDirectory->prepareAtStart();
    workDir = workingDirectory->tempRep();
    ASSERT_FALSE(workDir.empty()) << workingDirectory->problem();
    // Without the wrapper the plain encoder runs (no progress figures then).
    if (!test::fileExists(test::binDir() + "/velmora-mencoder")) {
      ::unlink((workDir + "mencoder").c_str());
      ASSERT_EQ(::symlink("/usr/bin/mencoder", (workDir + "mencoder").c_str()), 0);
    }

    monitor = std::make_unique<ProgressMonitor>(*store, Clock::system(), processes, powerOff,
                                                monitorHost, workDir);
    model = std::make_unique<MainModel>(*store, modelHost, modelDialogs);
    model->setFreeSpaceFunction([](const std::string&) { return 1'000'000LL; });
    model->setDevice("PDA");
    runner = std::make_unique<QueueRunner>(QueueRunnerParts{
        *model, *monitor, *store, Clock::system(), random, launcher, host, dialogs, workDir});
  }

  void TearDown() override {
    // A failed assertion may leave a run behind: end it.
    if (processes.group() > 1) ::killpg(processes.group(), SIGKILL);
  }

  void addTask(const std::string& source, const std::string& output, long long weightSeconds) {
    JobSettings& s = model->edit().settings();
    s.Edit1 = source;
    s.Edit2 = output;
    s.Vidsize = weightSeconds * 1000;
    s.VidL = "160";
    s.VidH = "112";
    s.Crop1 = 160;
    s.Crop2 = 112;
    ASSERT_TRUE(model->dxButton3Click()) << testing::PrintToString(modelDialogs.messages);
  }

  // Drives the run to its end; `between` runs between the ticks.
  void runToEnd(const std::function<void()>& between = {}) {
    RunDriver driver(*monitor, Clock::system());
    ASSERT_TRUE(driver.runToEnd(between, kRunLimitMs)) << "the run did not end\n"
                                                       << test::readFile(workDir + "2.txt");
  }

  bool encoderAtWork() const {
    for (pid_t pid : processes.encoderProcesses())
      if (trim(test::readFile("/proc/" + std::to_string(pid) + "/comm")) == "mencoder") return true;
    return false;
  }

  std::string logs() const {
    return "--- temp.bat\n" + test::readFile(workDir + "temp.bat") + "--- 2.txt\n" +
           test::readFile(workDir + "2.txt");
  }

  std::unique_ptr<SqliteStore> store = SqliteStore::openUserStore();
  std::unique_ptr<WorkingDirectory> workingDirectory;
  std::string workDir;
  std::string outDir = test::makeTempDir("out");
  RunProcesses processes;
  ProcessStepRunnerLauncher launcher{processes};
  test::FakePowerOff powerOff;  // counts the requests; nothing is switched off
  test::FakeMonitorHost monitorHost;
  std::unique_ptr<ProgressMonitor> monitor;
  SilentMainModelHost modelHost;
  test::FakeDialogs modelDialogs;
  std::unique_ptr<MainModel> model;
  FirstRandom random;
  test::FakePlayerLauncher player;
  test::FakeQueueRunnerHost host;
  test::FakeDialogs dialogs;  // the runner's
  std::unique_ptr<QueueRunner> runner;
};

TEST_F(RunE2ETest, ThreeTasksRunToTheEndWithTheirSharesOfTheBar) {
  const test::sync::Source& marks = test::sync::marked::mpeg2ProgramStream();
  const std::string source = marks.path;
  const std::vector<std::string> outputs = {outDir + "/a_PocketPC.avi", outDir + "/b_PocketPC.avi",
                                            outDir + "/c_PocketPC.avi"};
  addTask(source, outputs[0], 60);
  addTask(source, outputs[1], 120);
  addTask(source, outputs[2], 20);

  ASSERT_TRUE(runner->dxButton4Click());
  ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0];
  // Every change the progress window shows, including the last tick's.
  std::vector<int> shares;
  int highestBar = 0;
  monitor->addListener([&](unsigned) {
    highestBar = std::max(highestBar, monitor->view().bar);
    if (monitor->jeune() > 0 && (shares.empty() || shares.back() != monitor->jeune()))
      shares.push_back(monitor->jeune());
  });
  runToEnd();

  EXPECT_EQ(shares, (std::vector<int>{30, 90, 100})) << logs();
  EXPECT_LE(highestBar, 100);
  ASSERT_EQ(monitorHost.reports.size(), 1u);
  EXPECT_EQ(monitorHost.reports[0].summary.substr(0, 2), "3 ");
  EXPECT_FALSE(test::fileExists(workDir + "velmoraTaches.txt"));
  EXPECT_TRUE(model->ListBox1().empty());
  for (const auto& output : outputs) {
    const Identity id = identify(output);
    EXPECT_TRUE(id.fourCC == "DX50" || id.fourCC == "XVID") << output << ": " << id.fourCC;
    EXPECT_EQ(id.width, 160) << output;
    EXPECT_EQ(id.height, 112) << output;
    EXPECT_NEAR(id.seconds, 3.0, 0.5) << output;
    EXPECT_TRUE(id.audio) << output;
    test::sync::expectInSync(output, marks);
  }
  EXPECT_FALSE(test::readFile(workDir + "1.txt").empty());
}

TEST_F(RunE2ETest, TwoPassArchosTaskEndsWithTheContainerCopyOnly) {
  model->setDevice("Archos AV400/PMA400 series");
  monitorHost.device = model->Device();
  model->edit().settings().switches.twoPass = true;
  const std::string output = outDir + "/clip_Archos.avi";
  // An AVI source: two passes over an MPEG program stream make MEncoder's
  // second pass count one frame more than the first (the first pass runs
  // without sound) and abort.
  const test::sync::Source& source = test::sync::marked::mpeg4AspAvi();
  addTask(source.path, output, 3);

  ASSERT_TRUE(runner->dxButton4Click());
  runToEnd();

  ASSERT_EQ(monitorHost.reports.size(), 1u);
  // The first pass's and the encoded streams are removed; the container
  // step's copy has the name the task gave.
  EXPECT_FALSE(test::fileExists(outDir + "/clip_Archos.avi.velmora-streams"));
  EXPECT_FALSE(test::fileExists(workDir + "divx2pass.log"));
  const Identity id = identify(output);
  EXPECT_EQ(id.fourCC, "XVID") << logs();
  EXPECT_EQ(id.width, 160);
  EXPECT_NEAR(id.seconds, 3.0, 0.5);
  test::sync::expectInSync(output, source);
  // Both passes and the container step ran.
  const std::string script = test::readFile(workDir + "temp.bat");
  EXPECT_NE(script.find("'Encoding PASS 1'"), std::string::npos);
  EXPECT_NE(script.find("'AVI container creation'"), std::string::npos);
}

// The title set as dvdauthor writes it (".VOB" parts) under the names the
// selection stores ("_N.vob"): the parts are found on disk and fed through
// cat to one encoder, then copied into the Archos container.
TEST_F(RunE2ETest, DvdTitleSetPartsAreReadThroughThePipeForAnArchos) {
  model->setDevice("Archos AV400/PMA400 series");
  monitorHost.device = model->Device();
  const test::sync::marked::TitleSet& marked = test::sync::marked::dvdTitleSet();
  const test::media::DvdTitleSet& dvd = marked.parts;
  ASSERT_EQ(dvd.vobs.size(), 3u);
  JobSettings& s = model->edit().settings();
  s.modeDVD = true;
  s.fich_vob = dvd.dir + "/VTS_01";
  s.nbVobs = 3;
  const std::string output = outDir + "/movie_Archos.avi";
  addTask(dvd.vobs[0], output, 3);

  ASSERT_TRUE(runner->dxButton4Click());
  ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0];
  const std::string script = test::readFile(workDir + "temp.bat");
  EXPECT_NE(script.find("cat '" + dvd.vobs[0] + "' '" + dvd.vobs[1] + "' '" + dvd.vobs[2] + "' |"),
            std::string::npos)
      << script;
  runToEnd();

  ASSERT_EQ(monitorHost.reports.size(), 1u);
  const Identity id = identify(output);
  EXPECT_EQ(id.fourCC, "XVID") << logs();
  EXPECT_EQ(id.width, 160);
  EXPECT_EQ(id.height, 112);
  EXPECT_NEAR(id.seconds, 3.0, 0.6) << logs();
  EXPECT_TRUE(id.audio);
  EXPECT_EQ(test::sync::expectInSync(output, marked.marks).firstSourceFrame(), 0) << logs();
}

TEST_F(RunE2ETest, StopInTheMiddleEndsEveryProcessOfTheRunAndKeepsThePendingTasks) {
  const std::string source = test::media::mpeg2TwelveSeconds();
  addTask(source, outDir + "/a_PocketPC.avi", 12);
  addTask(source, outDir + "/b_PocketPC.avi", 12);
  addTask(source, outDir + "/c_PocketPC.avi", 12);

  ASSERT_TRUE(runner->dxButton4Click());
  pid_t group = 0;
  runToEnd([&] {
    // Stop as soon as the encoder itself (not only the interpreter) is at work.
    if (group == 0 && encoderAtWork()) {
      group = processes.group();
      monitor->stop();
    }
  });
  ASSERT_GT(group, 1) << "the run ended before it could be stopped\n" << logs();

  EXPECT_TRUE(test::waitUntil([&] { return liveMembers(group).empty(); }, 5s))
      << "still alive: " << liveMembers(group).front();
  EXPECT_EQ(store->readString(kVelmoraKey, "Stopper"), "oui");
  const std::string pending = test::readFile(workDir + "velmoraTaches.txt");
  EXPECT_EQ(split(trim(pending), '\n').size(), 3u) << pending;
  EXPECT_EQ(model->ListBox1().size(), 2u);  // the tasks that had not started
  ASSERT_EQ(monitorHost.reports.size(), 1u);
  EXPECT_EQ(monitorHost.reports[0].lines.back(),
            "The encoding process was stopped before the end...");
}

TEST_F(RunE2ETest, PreviewEncodesTenSecondsAndRestoresTheTaskList) {
  const std::string clip = test::media::mpeg2ProgramStream();
  addTask(clip, outDir + "/a_PocketPC.avi", 60);
  addTask(clip, outDir + "/b_PocketPC.avi", 120);
  const auto savedList = model->ListBox1();
  const auto savedView = model->ListBox4();

  JobSettings& s = model->edit().settings();
  s.Edit1 = test::sync::marked::mpeg2TwelveSeconds().path;
  s.Edit2 = outDir + "/long_PocketPC.avi";
  s.Vidsize = 12'000;  // starts at 12 div 10 = 1 s with the first random value
  s.VidL = "160";
  s.VidH = "112";
  ASSERT_TRUE(runner->dxButton16Click());
  runToEnd();

  EXPECT_EQ(monitorHost.previewShows, 1);
  EXPECT_TRUE(monitorHost.reports.empty());
  endPreviewAndPlay(*runner, player);
  EXPECT_EQ(model->ListBox1(), savedList);
  EXPECT_EQ(model->ListBox4(), savedView);
  EXPECT_FALSE(monitor->previewRunning());
  EXPECT_TRUE(host.mainEnabled);

  ASSERT_EQ(player.plays.size(), 1u);
  EXPECT_EQ(player.plays[0].back(), s.Edit2);
  const Identity id = identify(s.Edit2);
  EXPECT_NEAR(id.seconds, 10.0, 0.6) << logs();
  EXPECT_TRUE(id.fourCC == "DX50" || id.fourCC == "XVID") << id.fourCC;
  // The sample from the asked 1 s, in step.
  const test::sync::Source& marks = test::sync::marked::mpeg2TwelveSeconds();
  const test::sync::Report report =
      test::sync::expectInSync(s.Edit2, marks, 0.08, {.start = 1, .length = 10});
  EXPECT_NEAR(report.firstPictureSeconds(marks).value_or(-1), 1.0, marks.frameSeconds())
      << report.describe();
}

TEST_F(RunE2ETest, RepairWritesTheResynchedCopy) {
  const std::string encoded = outDir + "/clip.avi";
  test::writeFile(encoded, test::readFile(test::media::mpeg4AspAvi()));
  SyncRepair repair(*monitor, *store, launcher, ScriptDialect::posix(), workDir);
  ASSERT_TRUE(repair.start(encoded, "PDA", false).ok());
  runToEnd();

  ASSERT_EQ(monitorHost.reports.size(), 1u);
  const Identity id = identify(outDir + "/clip_resynched.avi");
  EXPECT_EQ(id.fourCC, "XVID") << logs();
  EXPECT_EQ(id.width, 160);
  EXPECT_NEAR(id.seconds, 2.0, 0.5);
  EXPECT_TRUE(id.audio);
}

}  // namespace
}  // namespace velmora
