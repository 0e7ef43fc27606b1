/*
 * Drives the step runner through its argument forms against an in-memory store and temporary
 * folders, then checks what each run left in the store and on disk. The fixture puts the working
 * folder in TempRep before a run, because the runner looks it up there, and reads the published
 * values back through a JobState on the same store. Most forms run in the test process itself. The
 * script form runs in a forked child whose store is a copy, so its tests can judge it by files,
 * process state and exit status, not by store values.
 */
#include "platform/StepRunner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>

#include "platform/JobState.h"
#include "platform/MemoryStore.h"
#include "platform/RunGroup.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

class StepRunnerTest : public ::testing::Test {
 protected:
  // The folder names differ on purpose: workDir ends in a slash, so tests append a bare file name,
  // while outDir has none and needs "/" added.
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    savedCwd_ = cwd;
    workDir = test::makeTempDir("work") + "/";
    outDir = test::makeTempDir("out");
    store.writeString(kVelmoraKey, "TempRep", workDir);
  }
  // The current directory belongs to the whole process, so a test that changes it would otherwise
  // pass the change on to the next one.
  void TearDown() override { (void)::chdir(savedCwd_.c_str()); }

  // A new runner for each call, so no member state carries over: what one run hands to the next
  // has to pass through the store or the disk.
  void run(const std::vector<std::string>& args) { StepRunner(store).run(args); }

  // The script form changes the process group and the current directory of
  // the process it runs in, so it runs in a child, as VidIzo does. Returns the
  // child's id; the child ends when the form does.
  pid_t startScriptForm(const std::vector<std::string>& args) {
    // The child starts with a copy of the store, so it sees the TempRep set before the fork, but
    // what it writes there never reaches the parent.
    const pid_t child = ::fork();
    if (child == 0) {
      // The child must leave through _exit: returning would carry on with the rest of the test in
      // a second process. Status 0 therefore means that run() came back.
      StepRunner(store).run(args);
      ::_exit(0);
    }
    return child;
  }
  // Reaps the child, so it can be asked once per child. It blocks until the child ends, and a
  // child killed by a signal counts as false.
  static bool exitedNormally(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::vector<std::string> makeTemporaryFiles() {
    auto files = StepRunner::taskTemporaryFiles(outDir + "/clip.avi", workDir);
    for (const auto& file : files) test::writeFile(file, "x");
    return files;
  }

  // The interpreter is a link to the system shell under the name the runner looks for. Call it
  // once per test, as a second symlink on the same name fails.
  void writeScript(const std::string& text) {
    ASSERT_EQ(::symlink("/bin/sh", (workDir + "mencodersh").c_str()), 0);
    test::writeFile(workDir + "temp.bat", text);
  }

  MemoryStore store;
  // Built on store, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  JobState state{store};
  std::string workDir, outDir;

 private:
  std::string savedCwd_;
};

TEST_F(StepRunnerTest, StepFormPublishesItsArgumentsVerbatimAndDeletesNothing) {
  const auto files = makeTemporaryFiles();
  run({"73", "1", "Encoding streams"});
  EXPECT_EQ(state.readEtatText(), "73");
  EXPECT_EQ(state.readNumEtapeText(), "1");
  EXPECT_EQ(state.peekEtapeEnCours(), "Encoding streams");
  for (const auto& file : files) EXPECT_TRUE(test::fileExists(file)) << file;
}

TEST_F(StepRunnerTest, FirstArgumentsThatSelectNoOtherFormAreSteps) {
  // Letter case matters: these are not the script and delete forms.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-E", "100", "/x"},
                                               {"vdub", "/tmp/a file.avi", "z"},
                                               {"VDUB", "a", "b"}}) {
    run(args);
    EXPECT_EQ(state.readEtatText(), args[0]);
    EXPECT_EQ(state.readNumEtapeText(), args[1]);
    EXPECT_EQ(state.peekEtapeEnCours(), args[2]);
  }
  // The last pass of the loop left "b" here, so an empty text shows that the run overwrote the
  // value rather than skipping it.
  run({"40", "1"});  // a missing argument is written as an empty text
  EXPECT_EQ(state.peekEtapeEnCours(), "");
}

TEST_F(StepRunnerTest, EndedFormNamesHowTheEncoderEnded) {
  // Statuses above 128 follow the shell's rule of 128 plus the signal number: 137 - 128 = 9, 143 -
  // 128 = 15, 153 - 128 = 25. A status that is empty or no number is reported as 1.
  const struct {
    const char* status;
    const char* problem;
  } cases[] = {
      {"1", "the encoder ended with status 1"},
      {"137", "the encoder was killed by signal 9 (Killed)"},
      {"143", "the encoder was killed by signal 15 (Terminated)"},
      {"153", "File too large: the encoder was killed by signal 25 (File size limit exceeded)"},
      {"127", "the encoder could not be started (status 127)"},
      {"", "the encoder ended with status 1"},
      {"nonsense", "the encoder ended with status 1"},
  };
  for (const auto& c : cases) {
    // The failure must be taken in each pass, because one still waiting in the store wins over the
    // next "ended" run, as the case after the loop shows.
    run({"ended", c.status});
    EXPECT_EQ(state.takeEncoderFailure(), c.problem) << c.status;
  }
  // The wrapper's finding is the cause; the status the script saw follows.
  state.publishEncoderFailure("No space left on device: the output holds 0 of the 5 bytes");
  run({"ended", "1"});
  EXPECT_EQ(state.takeEncoderFailure(),
            "No space left on device: the output holds 0 of the 5 bytes");
}

TEST_F(StepRunnerTest, AFailedEncoderFailsTheCheckAndLeavesNothingToTheNextTask) {
  run({"ended", "137"});
  const TaskVerdict verdict = StepRunner(store).checkOutput({outDir + "/clip.avi"});
  EXPECT_FALSE(verdict.ok);
  // rfind from position 0 is a prefix test. The clip was never written, so the check has more to
  // say after the last "; ", and that part is left open here.
  EXPECT_EQ(verdict.line.rfind("Output check: " + outDir +
                                   "/clip.avi: FAILED: the encoder was killed by signal 9 "
                                   "(Killed); ",
                               0),
            0u)
      << verdict.line;
  EXPECT_EQ(state.takeEncoderFailure(), std::nullopt);  // the check took it

  // Unreadable check arguments still carry it.
  run({"ended", "2"});
  EXPECT_NE(StepRunner(store).checkOutput({}).line.find("; the encoder ended with status 2"),
            std::string::npos);

  // A task without a check step drops it at its end.
  run({"ended", "1"});
  run({"100", "5", outDir + "/clip.avi"});
  EXPECT_EQ(state.takeEncoderFailure(), std::nullopt);
}

TEST_F(StepRunnerTest, EndOfTaskDeletesTheTemporaryFilesOfBothFolders) {
  const auto files = makeTemporaryFiles();
  // With an empty working folder the list has 14 names (see the root folder test), so 11 of these
  // 25, 2 + 9, depend on the working folder.
  ASSERT_EQ(files.size(), 4u + 2 + 9 + 1 + 9);
  test::writeFile(outDir + "/clip.avi", "the result");
  test::writeFile(workDir + "temp.bat", "script");
  const std::string output = outDir + "/clip.avi";
  run({"100", "5", output});
  EXPECT_EQ(state.readEtatText(), "100");
  EXPECT_EQ(state.readNumEtapeText(), "5");
  EXPECT_EQ(state.peekEtapeEnCours(), output);
  for (const auto& file : files) EXPECT_FALSE(test::fileExists(file)) << file;
  EXPECT_TRUE(test::fileExists(output));
  EXPECT_TRUE(test::fileExists(workDir + "temp.bat"));
}

TEST_F(StepRunnerTest, EndOfTaskWithABareNameOrAnotherKindDeletesNothing) {
  const auto files = makeTemporaryFiles();
  // From inside outDir the bare name "clip.avi" really points at the folder with the temporary
  // files, so their survival shows that a name without a folder part starts no cleaning.
  ASSERT_EQ(::chdir(outDir.c_str()), 0);
  run({"100", "5", "clip.avi"});
  run({"100", "1", outDir + "/clip.avi"});
  // The kind is compared as text: "05" is not "5", although both are the same number. It is still
  // published as given.
  run({"100", "05", outDir + "/clip.avi"});
  for (const auto& file : files) EXPECT_TRUE(test::fileExists(file)) << file;
  EXPECT_EQ(state.readNumEtapeText(), "05");
}

TEST_F(StepRunnerTest, WithoutAWorkingDirectoryOnlyTheOutputFolderIsCleaned) {
  const auto files = makeTemporaryFiles();
  store.deleteValue(kVelmoraKey, "TempRep");
  run({"100", "5", outDir + "/clip.avi"});
  // Both sides must agree for each file: it still exists exactly when its path starts with
  // workDir.
  for (const auto& file : files)
    EXPECT_EQ(test::fileExists(file), file.rfind(workDir, 0) == 0) << file;
}

TEST_F(StepRunnerTest, DeleteFormRemovesOneFile) {
  test::writeFile(outDir + "/clip.avi", "pass 1");
  test::writeFile(outDir + "/other.avi", "kept");
  run({"VDub", outDir + "/clip.avi"});
  EXPECT_FALSE(test::fileExists(outDir + "/clip.avi"));
  EXPECT_TRUE(test::fileExists(outDir + "/other.avi"));
  run({"VDub", outDir + "/missing.avi"});  // ignored
  run({"VDub"});
  // The store starts empty for each test, so a missing Etat proves that none of the three calls
  // published anything.
  EXPECT_EQ(state.readEtatText(), std::nullopt);  // never a step
}

TEST(StepRunnerFiles, TheWorkingDirectoryIsTempRepEndedBySlash) {
  MemoryStore store;
  StepRunner runner(store);
  EXPECT_EQ(runner.workingDirectory(), "");
  EXPECT_TRUE(store.keyExists(kVelmoraKey));  // opened with creation
  const std::string dir = test::makeTempDir("work");
  store.writeString(kVelmoraKey, "TempRep", dir);
  EXPECT_EQ(runner.workingDirectory(), dir + "/");
  // A folder that does not exist gives the same empty result as no TempRep at all.
  store.writeString(kVelmoraKey, "TempRep", dir + "/missing/");
  EXPECT_EQ(runner.workingDirectory(), "");
}

TEST(StepRunnerFiles, AWorkingDirectoryOthersControlIsNotUsed) {
  MemoryStore store;
  StepRunner runner(store);
  const std::string open = test::makeTempDir("open");
  // chmod sets the exact bits, whereas a mode given at creation would be cut by the umask.
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
  const std::string link = test::makeTempDir("links") + "/work";
  ASSERT_EQ(::symlink(test::makeTempDir("target").c_str(), link.c_str()), 0);
  std::vector<std::string> refused = {open, link};
  // Only root may give a folder to another user, so this third case is left out in an ordinary
  // run.
  if (::getuid() == 0) {
    const std::string foreign = test::makeTempDir("foreign");
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);  // nobody
    refused.push_back(foreign);
  }
  // The script form would run the interpreter found there.
  for (const std::string& dir : refused) {
    store.writeString(kVelmoraKey, "TempRep", dir);
    EXPECT_EQ(runner.workingDirectory(), "") << dir;
  }
}

// The folder part of "/clip.avi" is the root itself, so the names must come out neither relative
// ("Temp.wav") nor with a double slash.
TEST(StepRunnerFiles, OutputInTheRootFolderKeepsAbsoluteNames) {
  const auto files = StepRunner::taskTemporaryFiles("/clip.avi", "");
  EXPECT_EQ(files.front(), "/Temp.wav");
  EXPECT_EQ(files.back(), "/Temp_final.avi");
  EXPECT_EQ(files.size(), 4u + 9 + 1);
}

TEST_F(StepRunnerTest, ScriptFormRunsTheScriptInItsOwnGroupAndWaits) {
  // $$ is the interpreter's process id, and field 5 of its stat line is its process group. The
  // timeout keeps cat from blocking the test if standard input stays open, and the sleep makes
  // done.txt appear late, so a runner that did not wait would be caught.
  writeScript(
      "cat /proc/$$/comm > comm.txt\n"
      "cut -d' ' -f5 /proc/$$/stat > pgrp.txt\n"
      "cat velmoraRun.pgid > seen.txt\n"
      "timeout 5 cat > stdin.txt\n"
      "sleep 0.3\n"
      "echo done > done.txt\n");
  // Starts the runner somewhere other than the working folder, so the script's relative file names
  // land in workDir only if the runner changes directory itself.
  ASSERT_EQ(::chdir(outDir.c_str()), 0);
  const pid_t runner = startScriptForm({"-e", "100", outDir});
  ASSERT_GT(runner, 0);
  ASSERT_TRUE(exitedNormally(runner));
  // Waited for the end of the script, which ran in the working directory.
  EXPECT_EQ(test::readFile(workDir + "done.txt"), "done\n");
  // Under the interpreter's own name, in the group the runner leads, recorded
  // while it ran and no longer afterwards.
  const std::string group = std::to_string(runner) + "\n";
  EXPECT_EQ(test::readFile(workDir + "comm.txt"), "mencodersh\n");
  EXPECT_EQ(test::readFile(workDir + "pgrp.txt"), group);
  EXPECT_EQ(test::readFile(workDir + "seen.txt"), group);
  EXPECT_FALSE(test::fileExists(workDir + "velmoraRun.pgid"));
  EXPECT_EQ(test::readFile(workDir + "stdin.txt"), "");
}

// writeScript is not used here because it would also create the interpreter link. The runner must
// return normally and leave no group record behind.
TEST_F(StepRunnerTest, ScriptFormWithoutAnInterpreterEndsAtOnce) {
  test::writeFile(workDir + "temp.bat", "echo ran > ran.txt\n");
  const pid_t runner = startScriptForm({"-e"});
  ASSERT_TRUE(exitedNormally(runner));
  EXPECT_FALSE(test::fileExists(workDir + "ran.txt"));
  EXPECT_FALSE(test::fileExists(workDir + "velmoraRun.pgid"));
}

TEST_F(StepRunnerTest, StoppingTheRecordedGroupEndsTheWholeRun) {
  // A shell without job control keeps a background process in its own group, so the first sleep
  // has to end with the others. Its id goes to bg.txt for the check below.
  writeScript("sleep 30 &\necho $! > bg.txt\nsleep 30\necho after > after.txt\n");
  const auto start = std::chrono::steady_clock::now();
  const pid_t runner = startScriptForm({"-e", "100", outDir});
  test::waitUntil([&] { return RunGroup::find(workDir) && test::fileExists(workDir + "bg.txt"); },
                  std::chrono::seconds(5));
  EXPECT_EQ(RunGroup::find(workDir), runner);
  EXPECT_TRUE(RunGroup::signal(workDir, SIGTERM));
  int status = 0;
  ASSERT_EQ(::waitpid(runner, &status, 0), runner);  // the runner went with its group
  // Well under the script's 30 second sleep, so the run was ended by the signal and did not just
  // finish.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_FALSE(test::fileExists(workDir + "after.txt"));
  // The record the killed runner could not remove is recognised as stale.
  EXPECT_EQ(RunGroup::recorded(workDir), runner);
  const std::string bg = test::readFile(workDir + "bg.txt");
  ASSERT_FALSE(bg.empty());
  const std::string statPath = "/proc/" + std::to_string(std::stoi(bg)) + "/stat";
  // The background process is gone, or at most a zombie waiting for a reaper.
  const auto dead = [&] {
    const std::string stat = test::readFile(statPath);
    // The state letter follows the closing bracket of the process name. An empty text means that
    // the /proc entry is gone.
    return stat.empty() || stat.find(") Z") != std::string::npos;
  };
  EXPECT_TRUE(test::waitUntil(dead, std::chrono::seconds(10)));
  // Asked last, since the background process belongs to the group and could still make it look
  // alive.
  EXPECT_EQ(RunGroup::find(workDir), std::nullopt);
}

}  // namespace
}  // namespace velmora
