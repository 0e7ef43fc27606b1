// The real window program on an X server of the test's own: one window per
// user whatever environment it is started in (the lock lives beside the
// working files it protects), and SIGTERM, SIGINT and SIGHUP close it in
// every state it can be in, a modal dialog or a folder chooser included.
// The per-user folders are the test's own (tests/support/TestMain.cpp).

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/PrivateTempDir.h"
#include "app/SettingsStore.h"
#include "app/WorkingDirectoryConfig.h"
#include "core/Text.h"
#include "platform/RunLock.h"
#include "platform/SqliteStore.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"
#include "tests/support/XServer.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using test::Place;

const char kMainTitle[] = "^Velmora \\(";
const char kDeviceChooserTitle[] = "^Select your target device";
const char kFolderChooserTitle[] = "^Select a temporary directory for extracting files";
const char kQuestionTitle[] = "^Velmora( — Velmora)?$";
const char kOpenDialogTitle[] = "^Open";
constexpr Place kBrowseSources{320, 45};  // Button1

std::string workDir() {
  return privateTempDirPath(WorkingDirectoryConfig::fromSystem().systemTempDir, ::getuid()) + "/";
}

size_t entryCount(const std::string& dir) {
  size_t count = 0;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* entry = ::readdir(d)) count += entry->d_name[0] != '.';
    ::closedir(d);
  }
  return count;
}

// What the program itself printed: Qt's own notes about the environment
// ("QStandardPaths: XDG_RUNTIME_DIR not set ...") left out.
std::string ownLines(const std::string& log) {
  std::string kept;
  for (const std::string& line : split(log, '\n'))
    if (!line.empty() && !startsWith(line, "QStandardPaths: ")) kept += line + "\n";
  return kept;
}

// A user who has chosen a device before: no device chooser at the start.
void knownUser() {
  auto store = SqliteStore::openUserStore();
  ASSERT_TRUE(store->writeString(kVelmoraKey, "Device", "PDA"));
  ASSERT_TRUE(store->writeInt(kVelmoraKey, "SeenDeviceWarning", 1));
}

class WindowLifeE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running()) << "no X server";
    logs_ = test::makeTempDir("logs");
  }
  void TearDown() override {
    for (pid_t pid : started_) test::exitStatusWithin(pid, 0ms);  // kills what is left
  }

  pid_t start(const std::string& name, const std::vector<std::string>& arguments = {},
              const std::vector<std::string>& environmentChanges = {}) {
    std::vector<std::string> argv{test::binDir() + "/velmora"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t pid = test::spawnLogged(argv, log(name), server_.environment(environmentChanges));
    started_.push_back(pid);
    return pid;
  }
  std::string log(const std::string& name) const { return logs_ + "/" + name + ".log"; }

  test::XServer server_;
  std::string logs_;
  std::vector<pid_t> started_;
};

// A second window started in another environment (no XDG_RUNTIME_DIR,
// another one, another TMPDIR too) ends at once, silently: it would
// otherwise share the first one's working files and delete them when it
// closes.
TEST_F(WindowLifeE2ETest, OneWindowPerUserWhateverTheEnvironment) {
  ASSERT_NO_FATAL_FAILURE(knownUser());
  const pid_t first = start("first");
  ASSERT_TRUE(server_.waitForWindow(kMainTitle, 30s)) << test::readFile(log("first"));
  ASSERT_TRUE(test::waitUntil([] { return test::fileExists(workDir() + "PDA_gauche.bmp"); }, 20s));
  const size_t files = entryCount(workDir());
  ASSERT_GT(files, 100u);

  const std::string clip = test::media::mpeg2ProgramStream();
  const struct {
    const char* name;
    std::vector<std::string> environment;
  } seconds[] = {
      {"no-runtime-dir", {"XDG_RUNTIME_DIR"}},
      {"other-runtime-dir", {"XDG_RUNTIME_DIR=" + test::makeTempDir("run")}},
      {"other-tmpdir",
       {"XDG_RUNTIME_DIR=" + test::makeTempDir("run"), "TMPDIR=" + test::makeTempDir("tmp")}},
  };
  for (const auto& second : seconds) {
    SCOPED_TRACE(second.name);
    const pid_t pid = start(second.name, {clip}, second.environment);
    EXPECT_EQ(test::exitStatusWithin(pid, 15s), 0) << "the second window runs beside the first";
    EXPECT_EQ(ownLines(test::readFile(log(second.name))), "");
    EXPECT_EQ(::kill(first, 0), 0) << "the first window ended";
    EXPECT_EQ(entryCount(workDir()), files) << "the second window touched the first one's files";
  }

  ::kill(first, SIGTERM);
  EXPECT_EQ(test::exitStatusWithin(first, 20s), 0) << test::readFile(log("first"));
  EXPECT_FALSE(test::fileExists(workDir() + "PDA_gauche.bmp"));
}

// Each state, and what closing it by a signal must keep.
struct State {
  const char* name;
  std::function<void()> prepare;                    // before the start
  const char* shows;                                // the title of the window the state shows
  std::function<void(const test::XServer&)> enter;  // after the main window shows
  std::function<void()> check;                      // after the program has ended
};

TEST_F(WindowLifeE2ETest, SignalsCloseEveryStateOfTheWindow) {
  const std::string notAFolder = test::makeTempDir("files") + "/not-a-folder";
  test::writeFile(notAFolder, "x");
  const std::string pending = "?,?,?\n";
  const std::string runScript = "the run's own script\n";
  std::optional<RunLock> foreignRun;
  const State states[] = {
      {"the main window", knownUser, kMainTitle, nullptr, nullptr},
      {"the device chooser of the first start", [] {}, kDeviceChooserTitle, nullptr, nullptr},
      {"the question about an interrupted task list",
       [&] {
         knownUser();
         ASSERT_EQ(::mkdir(workDir().c_str(), 0700), 0);
         test::writeFile(workDir() + "velmoraTaches.txt", pending);
       },
       kQuestionTitle, nullptr,
       [&] {
         EXPECT_EQ(test::readFile(workDir() + "velmoraTaches.txt"), pending)
             << "a signal is no answer: the interrupted task list is kept";
       }},
      {"the source file dialog", knownUser, kOpenDialogTitle,
       [](const test::XServer& server) {
         const auto main = server.waitForWindow(kMainTitle, 30s);
         ASSERT_TRUE(main);
         server.click(*main, kBrowseSources);
       },
       nullptr},
      {"the folder chooser of a working directory that cannot be made",
       [&] {
         knownUser();
         ASSERT_TRUE(SqliteStore::openUserStore()->writeString(kVelmoraKey, "TempRep",
                                                               notAFolder + "/Temp"));
       },
       kFolderChooserTitle, nullptr, nullptr},
      {"beside a command-line run that holds the working directory",
       [&] {
         knownUser();
         ASSERT_EQ(::mkdir(workDir().c_str(), 0700), 0);
         auto lock = RunLock::tryAcquire(workDir(), "velmora-cli, process 1");
         ASSERT_TRUE(lock.ok()) << lock.error();
         foreignRun.emplace(std::move(lock).value());
         // Files of that run: its script and its encoder's link.
         test::writeFile(workDir() + "temp.bat", runScript);
         ASSERT_EQ(::symlink("/bin/true", (workDir() + "mencoder").c_str()), 0);
       },
       kMainTitle, nullptr,
       [&] {
         EXPECT_EQ(test::readFile(workDir() + "temp.bat"), runScript);
         std::error_code error;
         EXPECT_EQ(std::filesystem::read_symlink(workDir() + "mencoder", error), "/bin/true")
             << "the run's files are neither replaced nor removed";
         foreignRun.reset();
       }},
  };
  const std::pair<int, const char*> signals[] = {
      {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  for (const State& state : states) {
    for (const auto& [signal, signalName] : signals) {
      SCOPED_TRACE(std::string(state.name) + ", " + signalName);
      foreignRun.reset();
      std::error_code ignored;
      std::filesystem::remove_all(workDir(), ignored);
      SqliteStore::openUserStore()->deleteKey(kVelmoraKey);
      ASSERT_NO_FATAL_FAILURE(state.prepare());
      const std::string name = "state-" + std::to_string(started_.size());
      const pid_t pid = start(name);
      if (state.enter) {
        ASSERT_NO_FATAL_FAILURE(state.enter(server_)) << test::readFile(log(name));
      }
      const auto shown = server_.waitForWindow(state.shows, 30s);
      ASSERT_TRUE(shown) << server_.x("xdotool search --onlyvisible --name . getwindowname %@")
                         << test::readFile(log(name));
      if (std::string(state.shows) == kMainTitle) {
        EXPECT_FALSE(server_.window(kFolderChooserTitle)) << "no folder to choose";
      }
      ::kill(pid, signal);
      EXPECT_EQ(test::exitStatusWithin(pid, 20s), 0) << test::readFile(log(name));
      EXPECT_FALSE(server_.window(state.shows)) << "a window of the state is left on the screen";
      if (state.check) state.check();
    }
  }
}

}  // namespace
}  // namespace velmora
