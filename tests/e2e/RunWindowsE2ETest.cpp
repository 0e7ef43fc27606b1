// A run from the real `velmora` program on a real X server (Xvfb), driven
// as a user drives it, with xdotool: a generated clip named on the command
// line, "Add to the list", "Encode all", the progress window followed by its
// caption until the log window's summary shows, then the output checked
// with ffprobe. A second run is stopped half-way with the progress window's
// Stop button. The real step runner, encoder wrapper and MEncoder do the
// work; the per-user folders are the test's own (tests/support/TestMain.cpp).

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "app/PrivateTempDir.h"
#include "app/SettingsStore.h"
#include "app/WorkingDirectoryConfig.h"
#include "core/ScriptDialect.h"
#include "core/Text.h"
#include "platform/RunGroup.h"
#include "platform/SqliteStore.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/SyncMarks.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"
#include "tests/support/XServer.h"

extern char** environ;

namespace velmora {
namespace {

using namespace std::chrono_literals;

const ScriptDialect& sh = ScriptDialect::posix();

// Places in the main window's client area (its fixed layout) and in the
// other windows', where a user clicks.
using test::Place;
using test::XServer;
constexpr Place kAddToTheList{183, 429};  // dxButton3
constexpr Place kEncodeAll{697, 433};     // dxButton4
constexpr Place kStop{281, 217};          // the progress window's Button1
constexpr Place kCloseTheLog{356, 64};    // the log window's dxButton5 (summary)
const char kMainTitle[] = "^Velmora \\(0\\.3\\.92\\)$";
const char kProgressTitle[] = "Encoding in progress";
const char kLogTitle[] = "^View the log file$";

std::string workDir() {
  const WorkingDirectoryConfig config = WorkingDirectoryConfig::fromSystem();
  return privateTempDirPath(config.systemTempDir, ::getuid()) + "/";
}

// One field of /proc/<pid>/stat after the command name: 0 state, 1 parent,
// 2 process group.
std::optional<long> statField(const std::string& pid, int field, std::string* name = nullptr) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const size_t open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return std::nullopt;
  if (name) *name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 1));
  std::string value;
  for (int i = 0; i <= field; ++i)
    if (!(rest >> value)) return std::nullopt;
  return field == 0 ? 0 : std::atol(value.c_str());
}

// The processes for which `match(pid, name)` holds.
std::vector<long> processes(
    const std::function<bool(const std::string&, const std::string&)>& match) {
  std::vector<long> found;
  DIR* proc = ::opendir("/proc");
  while (dirent* entry = proc ? ::readdir(proc) : nullptr) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string name;
    if (!statField(pid, 0, &name)) continue;
    if (match(pid, name)) found.push_back(std::atol(pid.c_str()));
  }
  if (proc) ::closedir(proc);
  return found;
}

std::vector<long> membersOf(pid_t group) {
  return processes(
      [group](const std::string& pid, const std::string&) { return statField(pid, 2) == group; });
}

std::vector<long> encodersOf(pid_t group) {
  return processes([group](const std::string& pid, const std::string& name) {
    return name == "mencoder" && statField(pid, 2) == group;
  });
}

bool encoderAtWork(pid_t group) { return !encodersOf(group).empty(); }

// Holds the run's encoder still (SIGSTOP) until released or destroyed, so a
// test can look at the windows while the encode is surely under way: a fast
// machine would otherwise end a small encode between two of the window's
// polls.
class HeldEncoder {
 public:
  explicit HeldEncoder(std::vector<long> pids) : pids_(std::move(pids)) {
    for (long pid : pids_) ::kill(static_cast<pid_t>(pid), SIGSTOP);
  }
  ~HeldEncoder() { release(); }
  HeldEncoder(const HeldEncoder&) = delete;
  HeldEncoder& operator=(const HeldEncoder&) = delete;
  void release() {
    for (long pid : pids_) ::kill(static_cast<pid_t>(pid), SIGCONT);
    pids_.clear();
  }

 private:
  std::vector<long> pids_;
};

// The first video and audio streams and the duration, as ffprobe reads them.
struct Probe {
  std::string video, audio;  // codec names: "mpeg4", "mp3"
  int width = 0, height = 0;
  double seconds = 0;
};
Probe probe(const std::string& path) {
  const auto ask = [&path](const std::string& streams, const std::string& entries) {
    std::map<std::string, std::string> values;
    for (const std::string& line :
         split(test::shellOutput("ffprobe -v error -select_streams " + streams + " -show_entries " +
                                 entries + " -of default=noprint_wrappers=1 " + sh.quote(path)),
               '\n'))
      if (const size_t eq = line.find('='); eq != std::string::npos)
        values[line.substr(0, eq)] = trim(line.substr(eq + 1));
    return values;
  };
  auto video = ask("v:0", "stream=codec_name,width,height:format=duration");
  Probe p;
  p.video = video["codec_name"];
  p.width = std::atoi(video["width"].c_str());
  p.height = std::atoi(video["height"].c_str());
  p.seconds = std::atof(video["duration"].c_str());
  p.audio = ask("a:0", "stream=codec_name")["codec_name"];
  return p;
}

class RunWindowsE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running()) << "no X server";
    auto store = SqliteStore::openUserStore();
    ASSERT_TRUE(store->writeString(kVelmoraKey, "Device", "PDA"));
    ASSERT_TRUE(store->writeInt(kVelmoraKey, "SeenDeviceWarning", 1));
    dir_ = test::makeTempDir("films");
  }
  void TearDown() override {
    if (program_ <= 0) return;
    ::kill(program_, SIGTERM);
    test::exitStatusWithin(program_, 20s);
  }

  // Starts velmora with `source` and adds it to the task list, once the
  // source's identification is over (its player wrote log.txt, and no helper
  // of the program is left).
  void startWith(const std::string& source) {
    log_ = dir_ + "/velmora.log";
    program_ =
        test::spawnLogged({test::binDir() + "/velmora", source}, log_, server_.environment());
    ASSERT_GT(program_, 0);
    main_ = server_.waitForWindow(kMainTitle, 30s);
    ASSERT_TRUE(main_) << test::readFile(log_);
    ASSERT_TRUE(test::identificationEnded(program_, workDir(), 30s))
        << "the identification did not end";
    server_.click(*main_, kAddToTheList);
  }

  // An MPEG-2 program stream with a test picture and a tone.
  static void makeClip(const std::string& path, const std::string& size, int seconds) {
    const std::string length = std::to_string(seconds);
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=" + size +
                           ":rate=25:duration=" + length + " -f lavfi -i sine=duration=" + length +
                           " -c:v mpeg2video -c:a mp2 " + sh.quote(path))
                              .c_str()),
              0);
  }

  // Ends the program as a desktop logout would, and checks it ended well.
  void closeProgram() {
    ::kill(program_, SIGTERM);
    EXPECT_EQ(test::exitStatusWithin(program_, 30s), 0) << test::readFile(log_);
    program_ = -1;
  }

  XServer server_;
  std::string dir_;
  std::string log_;
  pid_t program_ = -1;
  std::optional<std::string> main_;
};

TEST_F(RunWindowsE2ETest, EncodeAllIsFollowedToItsSummaryAndMakesTheFile) {
  // The encoder is held from the moment it is seen until the window has shown
  // its progress (the window polls every 1.2 s; a fast machine ends the whole
  // encode sooner). The encode lasts about two seconds at 160x120 and 800
  // frames a second: it only has to outlive one look at the process table.
  constexpr int kSeconds = 60;
  const std::string source = dir_ + "/holiday.mpg";
  const test::sync::Source marks =
      test::sync::makeSource({.seconds = kSeconds,
                              .width = 160,
                              .height = 120,
                              .output = {"-c:v", "mpeg2video", "-c:a", "mp2"},
                              .extension = "mpg"});
  test::writeFile(source, test::readFile(marks.path));
  ASSERT_NO_FATAL_FAILURE(startWith(source));
  server_.click(*main_, kEncodeAll);

  // The progress window's caption while it shows: "P% - Encoding in
  // progress - holiday_PocketPC.avi", P never going back.
  const auto progress = server_.waitForWindow(kProgressTitle, 20s);
  ASSERT_TRUE(progress) << "no progress window\n" << test::readFile(log_);
  std::vector<int> seen;
  const auto noteCaption = [&] {
    const std::string title = server_.title(*progress);
    const bool shows =
        title.find("% - Encoding in progress - holiday_PocketPC.avi") != std::string::npos;
    if (shows) seen.push_back(std::atoi(title.c_str()));
    return shows;
  };
  std::vector<long> encoders;
  ASSERT_TRUE(test::waitUntil(
      [&] {
        const pid_t group = RunGroup::find(workDir()).value_or(0);
        encoders = group > 1 ? encodersOf(group) : std::vector<long>{};
        return !encoders.empty();
      },
      60s, 5ms))
      << "the encoder was never seen at work";
  HeldEncoder held(encoders);
  EXPECT_TRUE(test::waitUntil(noteCaption, 20s, 20ms))
      << "the caption never showed the progress: " << server_.title(*progress);
  EXPECT_EQ(server_.geometry(*progress)[2], 563);
  EXPECT_EQ(server_.geometry(*progress)[3], 275);
  // For a reader to look at: build/test-output/window/progress-window.png.
  server_.grab(*progress, test::outputDir("window") + "/progress-window.png");
  held.release();
  std::optional<std::string> log;
  test::waitUntil(
      [&] {
        noteCaption();
        return (log = server_.window(kLogTitle)).has_value();
      },
      240s, 20ms);
  ASSERT_TRUE(log) << "no log window\n" << test::readFile(workDir() + "2.txt");
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_FALSE(server_.window(kProgressTitle)) << "the progress window stayed";

  // The summary view, grabbed for a reader at
  // build/test-output/window/log-summary.png.
  EXPECT_EQ(server_.geometry(*log)[2], 450);
  EXPECT_EQ(server_.geometry(*log)[3], 140);
  server_.grab(*log, test::outputDir("window") + "/log-summary.png");

  const Probe made = probe(dir_ + "/holiday_PocketPC.avi");
  EXPECT_EQ(made.video, "mpeg4");
  EXPECT_EQ(made.audio, "mp3");
  EXPECT_EQ(made.width, 160);
  EXPECT_EQ(made.height, 120);
  EXPECT_NEAR(made.seconds, kSeconds, 1.0);
  test::sync::expectInSync(dir_ + "/holiday_PocketPC.avi", marks);
  EXPECT_FALSE(test::fileExists(workDir() + "velmoraTaches.txt"));

  server_.click(*log, kCloseTheLog);
  EXPECT_TRUE(test::waitUntil([&] { return !server_.window(kLogTitle); }, 10s));
  closeProgram();
}

TEST_F(RunWindowsE2ETest, StopHalfWayEndsTheRunsProcessesAndKeepsThePendingTask) {
  // Long enough (30 s at 320x240) to be caught at work.
  const std::string source = dir_ + "/long.mpg";
  ASSERT_NO_FATAL_FAILURE(makeClip(source, "320x240", 30));
  ASSERT_NO_FATAL_FAILURE(startWith(source));
  server_.click(*main_, kEncodeAll);
  const auto progress = server_.waitForWindow(kProgressTitle, 20s);
  ASSERT_TRUE(progress) << "no progress window\n" << test::readFile(log_);

  pid_t group = 0;
  test::waitUntil(
      [&] {
        group = RunGroup::find(workDir()).value_or(0);
        return group > 1 && encoderAtWork(group);
      },
      60s, 20ms);
  ASSERT_GT(group, 1) << "the encoder never started";
  server_.click(*progress, kStop);

  const auto log = server_.waitForWindow(kLogTitle, 30s);
  ASSERT_TRUE(log) << "the stop showed no log window";
  EXPECT_TRUE(test::waitUntil([&] { return membersOf(group).empty(); }, 5s))
      << "a process of the run is left: " << membersOf(group).front();
  const std::string pending = test::readFile(workDir() + "velmoraTaches.txt");
  EXPECT_EQ(split(trim(pending), '\n').size(), 1u) << pending;
  EXPECT_NE(pending.find(source), std::string::npos) << pending;
  closeProgram();
  EXPECT_TRUE(test::fileExists(workDir() + "velmoraTaches.txt")) << "the pending task was lost";
}

}  // namespace
}  // namespace velmora
