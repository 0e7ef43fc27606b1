/*
 * Checks the system helpers against real processes and files: ending processes by name within a
 * scope, measuring free space, running a program to its end and writing desktop launchers. The
 * kill tests start `sleep` children, some inside the scope and some outside, and tell from their
 * wait status which were hit. A child's end can be collected once only, so the order of the helper
 * calls matters.
 */
#include "platform/SystemUtils.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

using test::fileExists;
using test::makeTempDir;
using test::readFile;

// A `sleep` child of this test. `group` 0 puts it in a new process group of
// its own; otherwise it joins `group`. `dir` is its current directory.
pid_t startSleep(pid_t group, const std::string& dir) {
  // Parent and child both call setpgid, so the group is set whichever of them runs first; a later
  // member can then join it at once.
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, group);
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(pid, group == 0 ? pid : group);
  // Wait until the child runs `sleep`, so it is seen under that name.
  test::waitUntil([&] { return readFile("/proc/" + std::to_string(pid) + "/comm") == "sleep\n"; },
                  std::chrono::seconds(5));
  return pid;
}

// With WNOHANG, waitpid returns 0 while the child runs. If the child has ended, this call reaps it
// and a later endSignal returns 0.
bool stillRunning(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == 0;
}

// Waits for the end and returns the signal that caused it, or 0 for a normal exit or a child
// already reaped.
int endSignal(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status)) return 0;
  return WTERMSIG(status);
}

void stop(pid_t pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

TEST(SystemUtilsTest, KillProcessEndsOnlyTheRunsProcessGroup) {
  const pid_t runLeader = startSleep(0, "");
  const pid_t runMember = startSleep(runLeader, "");
  const pid_t outsider = startSleep(0, "");

  EXPECT_FALSE(Sar_KillProcess("mencoder", ProcessScope{runLeader, "", SIGKILL}));
  EXPECT_FALSE(Sar_KillProcess("Sleep", ProcessScope{runLeader, "", SIGKILL}));  // case counts
  EXPECT_FALSE(Sar_KillProcess("sleep", ProcessScope{}));  // no scope: nothing is the run's
  EXPECT_TRUE(stillRunning(runLeader));

  // Part of the name is enough: "slee" matches "sleep".
  EXPECT_TRUE(Sar_KillProcess("slee", ProcessScope{runLeader, "", SIGKILL}));
  EXPECT_EQ(endSignal(runLeader), SIGKILL);
  EXPECT_EQ(endSignal(runMember), SIGKILL);
  EXPECT_TRUE(stillRunning(outsider));
  stop(outsider);
}

TEST(SystemUtilsTest, KillProcessEndsTheProcessesOfTheWorkingDirectory) {
  const std::string workDir = makeTempDir("run");
  const std::string elsewhere = makeTempDir("other");
  const pid_t inRun = startSleep(0, workDir);
  const pid_t outsider = startSleep(0, elsewhere);

  // Group 0 leaves the folder to decide. It matches with the trailing slash here, though the child
  // was started in the path without one.
  EXPECT_TRUE(Sar_KillProcess("sleep", ProcessScope{0, workDir + "/", SIGTERM}));
  EXPECT_EQ(endSignal(inRun), SIGTERM);
  EXPECT_TRUE(stillRunning(outsider));
  EXPECT_FALSE(Sar_KillProcess("sleep", ProcessScope{0, workDir, SIGKILL}));  // none left
  stop(outsider);
}

TEST(SystemUtilsTest, FreeSpaceOfExistingAndNonsensePaths) {
  const std::string dir = makeTempDir("space");
  EXPECT_GT(Sar_EspaceLibreMo(dir), 0);
  // Missing folders at the end of an absolute path do not turn the answer into 0.
  EXPECT_GT(Sar_EspaceLibreMo(dir + "/not/yet/made/clip.avi"), 0);
  for (const char* nonsense : {"", "relative/dir", "C:\\Films\\clip.avi", "\\\\server\\share"})
    EXPECT_EQ(Sar_EspaceLibreMo(nonsense), 0) << nonsense;
}

TEST(SystemUtilsTest, ExecuteWaitPassesEveryArgumentWhole) {
  const std::string out = makeTempDir("argv") + "/argv";
  ::setenv("VELMORA_FAKE_ARGV_FILE", out.c_str(), 1);
  // Each text holds something a shell would split, expand or drop, the empty last one included, so
  // it arrives whole only if no shell reads it.
  const std::vector<std::string> args = {"a b",       "it's \"quoted\"", "$HOME `id` $(id)",
                                         "50% ;&|<>", "two\nlines",      ""};
  EXPECT_EQ(Sar_ExecuteWait(test::binDir() + "/fake_encoder", args), 0);
  ::unsetenv("VELMORA_FAKE_ARGV_FILE");
  std::string expected;
  // The NUL needs the count constructor: appended as a C string literal, it would add nothing.
  for (const auto& a : args) expected += a + std::string(1, '\0');
  EXPECT_EQ(readFile(out), expected);
}

TEST(SystemUtilsTest, ExecuteWaitWaitsAndReportsTheEnd) {
  const std::string done = makeTempDir("wait") + "/done";
  // After the -c script, "sh" becomes $0 and the path becomes $1.
  EXPECT_EQ(Sar_ExecuteWait("sh", {"-c", "sleep 0.3; echo x > \"$1\"; exit 7", "sh", done}), 7);
  EXPECT_TRUE(fileExists(done));
  // An end by signal is reported the way a shell does, here 128 + 15 = 143; a program that cannot
  // be started gives -1.
  EXPECT_EQ(Sar_ExecuteWait("sh", {"-c", "kill -TERM $$"}), 128 + SIGTERM);
  EXPECT_EQ(Sar_ExecuteWait("/nonexistent/program", {}), -1);
}

TEST(SystemUtilsTest, LauncherQuotesItsCommandAsDesktopEntriesRequire) {
  const std::string dir = makeTempDir("launcher");
  ASSERT_TRUE(Sar_CreerRacourci("/opt/my app/velmora", {"-play", "/films/50% a\"b$c\\d.avi"},
                                dir + "/Velmora", "Video converter", "/opt/my app",
                                "/opt/my app/velmora.png", 0)
                  .ok());
  const std::string text = readFile(dir + "/Velmora.desktop");
  // Two layers of escaping add up. Quoting the argument turns $ into \$, and the entry's string
  // rules then double the backslash, giving \\$; a single backslash ends up as four. A percent
  // sign is doubled because a single one starts a field code.
  EXPECT_EQ(text,
            "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Velmora\n"
            "Comment=Video converter\n"
            "Exec=\"/opt/my app/velmora\" -play \"/films/50%% a\\\\\"b\\\\$c\\\\\\\\d.avi\"\n"
            "Path=/opt/my app\nIcon=/opt/my app/velmora.png\nTerminal=false\n");
  EXPECT_EQ(::access((dir + "/Velmora.desktop").c_str(), X_OK), 0);

  ASSERT_TRUE(
      Sar_CreerRacourci("/usr/bin/velmora", {}, dir + "/Plain.DESKTOP", "", "", "", 3).ok());
  // An existing extension is kept in any letter case and not added twice, empty texts leave out
  // their lines, and a plain path needs no quotes.
  EXPECT_EQ(readFile(dir + "/Plain.DESKTOP"),
            "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Plain\n"
            "Exec=/usr/bin/velmora\nTerminal=false\n");
  EXPECT_FALSE(
      Sar_CreerRacourci("/usr/bin/velmora", {}, dir + "/missing/dir/x", "", "", "", 0).ok());
}

TEST(SystemUtilsTest, SystemDataDirectoryEndsWithASeparator) {
  EXPECT_EQ(Sar_WindowsRep(), "/usr/share/");
}

}  // namespace
}  // namespace velmora
