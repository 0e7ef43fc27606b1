// The real `velmora` program as a user starts it: offscreen for the process
// tests, on a real X server (Xvfb) for the screenshot. Each test's per-user
// folders are its own (tests/support/TestMain.cpp), and the program started
// here inherits them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "app/PrivateTempDir.h"
#include "app/SettingsStore.h"
#include "app/WorkingDirectoryConfig.h"
#include "core/ScriptDialect.h"
#include "core/Version.h"
#include "platform/InstanceLock.h"
#include "platform/SqliteStore.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

extern char** environ;

namespace velmora {
namespace {

using namespace std::chrono_literals;

std::string program() { return test::binDir() + "/velmora"; }

// Starts `arguments` (the program first) with its output sent to `log`.
pid_t spawn(const std::vector<std::string>& arguments, const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status of `pid` once it ended within `limit`; -1 when it ended by
// a signal, -2 when it was still running (it is then killed).
int exitStatus(pid_t pid, std::chrono::milliseconds limit) {
  int status = 0;
  const bool ended =
      test::waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string workDir() {
  const WorkingDirectoryConfig config = WorkingDirectoryConfig::fromSystem();
  return privateTempDirPath(config.systemTempDir, ::getuid()) + "/";
}

bool instanceRunning() {
  auto lock = InstanceLock::acquire(InstanceLock::pathIn(workDir()));
  return lock.ok() && !lock->held();
}

using test::shellOutput;

TEST(WindowProgramE2ETest, VersionPrintsTheVersion) {
  EXPECT_EQ(shellOutput(ScriptDialect::posix().quote(program()) + " --version"),
            "Velmora " + versionNumber() + "\n");
}

// A second start ends at once and silently, whatever its argument; the
// first goes on, and a signal closes it the way its Quit button does.
TEST(WindowProgramE2ETest, ASecondStartEndsAtOnceAndTheFirstClosesCleanly) {
  const std::string logs = test::makeTempDir("logs");
  const pid_t first = spawn({program()}, logs + "/first.log");
  ASSERT_GT(first, 0);
  ASSERT_TRUE(test::waitUntil(instanceRunning, 20s)) << test::readFile(logs + "/first.log");
  ASSERT_TRUE(test::waitUntil([] { return test::fileExists(workDir() + "PDA_gauche.bmp"); }, 20s));

  const std::string clip = test::media::mpeg2ProgramStream();
  const auto started = std::chrono::steady_clock::now();
  const pid_t second = spawn({program(), clip}, logs + "/second.log");
  EXPECT_EQ(exitStatus(second, 10s), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_EQ(test::readFile(logs + "/second.log"), "");
  EXPECT_EQ(::kill(first, 0), 0) << "the first instance ended";

  ::kill(first, SIGTERM);
  EXPECT_EQ(exitStatus(first, 20s), 0) << test::readFile(logs + "/first.log");
  auto store = SqliteStore::openUserStore();
  EXPECT_TRUE(store->readString(kVelmoraKey, "Device").has_value());
  EXPECT_FALSE(test::fileExists(workDir() + "PDA_gauche.bmp"));
  EXPECT_FALSE(test::fileExists(workDir() + "en.ini"));
  EXPECT_FALSE(instanceRunning());
}

// Play-only mode: the player plays the file, nothing is saved, the working
// files go, the program ends without a window.
TEST(WindowProgramE2ETest, PlayOnlyPlaysTheFileAndEnds) {
  const std::string logs = test::makeTempDir("logs");
  const pid_t player =
      spawn({program(), "-play", test::media::mpeg2ProgramStream()}, logs + "/play.log");
  ASSERT_GT(player, 0);
  EXPECT_EQ(exitStatus(player, 60s), 0) << test::readFile(logs + "/play.log");
  auto store = SqliteStore::openUserStore();
  EXPECT_FALSE(store->readString(kVelmoraKey, "Device").has_value());
  EXPECT_FALSE(test::fileExists(workDir() + "PDA_gauche.bmp"));
  EXPECT_FALSE(test::fileExists(workDir() + "mplayer"));
}

// On a real X server: the window appears, is grabbed to a PNG for a reader
// to look at (build/test-output/window/main-window.png; main-window-fr.png
// and main-window-ru.png in French and in Russian), and closes cleanly.
TEST(WindowProgramE2ETest, TheWindowOnARealXServerIsGrabbedAndClosesCleanly) {
  const ScriptDialect& sh = ScriptDialect::posix();
  const std::string dir = test::makeTempDir("xvfb");
  // Waits for the window, then grabs it until its picture holds more than a
  // blank window would (the pictures and texts are drawn), then closes it.
  test::writeFile(dir + "/session.sh", R"sh(
export QT_QPA_PLATFORM=xcb
"$1" >"$3" 2>&1 & pid=$!
title='Velmora ()sh" + versionNumber() + R"sh()'
for i in $(seq 1 300); do
  xwininfo -name "$title" >/dev/null 2>&1 && break
  sleep 0.1
done
info=$(xwininfo -name "$title") || { kill -TERM $pid; exit 10; }
x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
w=$(echo "$info" | sed -n 's/.*Width: *//p')
h=$(echo "$info" | sed -n 's/.*Height: *//p')
for i in $(seq 1 100); do
  ffmpeg -loglevel error -y -f x11grab -video_size "${w}x${h}" -i "$DISPLAY+$x,$y" \
    -frames:v 1 "$2" && [ "$(stat -c %s "$2")" -gt 40000 ] && break
  sleep 0.2
done
kill -TERM $pid
wait $pid
echo "exit=$? size=${w}x${h}"
)sh");
  // The language stored by the help window's list; none: the locale's (English).
  const std::pair<const char*, const char*> languages[] = {
      {"", "main-window.png"}, {"fr", "main-window-fr.png"}, {"ru", "main-window-ru.png"}};
  std::vector<std::string> pictures;
  for (const auto& [language, name] : languages) {
    {
      auto store = SqliteStore::openUserStore();
      ASSERT_TRUE(store->writeString(kVelmoraKey, "Device", "PDA"));
      ASSERT_TRUE(store->writeInt(kVelmoraKey, "SeenDeviceWarning", 1));
      if (*language) {
        ASSERT_TRUE(store->writeString(kVelmoraKey, "Locale", language));
      }
    }
    const std::string picture = test::outputDir("window") + "/" + name;
    std::remove(picture.c_str());
    const std::string output =
        shellOutput("sh " + sh.quote(test::xSessionScript()) + " sh " +
                    sh.quote(dir + "/session.sh") + " " + sh.quote(program()) + " " +
                    sh.quote(picture) + " " + sh.quote(dir + "/velmora.log") + " 2>&1");
    EXPECT_NE(output.find("exit=0 size=810x578"), std::string::npos)
        << name << ": " << output << test::readFile(dir + "/velmora.log");
    EXPECT_TRUE(test::fileExists(picture)) << name;
    pictures.push_back(test::readFile(picture));
    EXPECT_GT(pictures.back().size(), 40000u) << name;
    EXPECT_FALSE(test::fileExists(workDir() + "PDA_gauche.bmp"));
  }
  // Each language's texts are drawn: no two pictures are alike.
  EXPECT_NE(pictures[0], pictures[1]);
  EXPECT_NE(pictures[0], pictures[2]);
  EXPECT_NE(pictures[1], pictures[2]);
}

}  // namespace
}  // namespace velmora
