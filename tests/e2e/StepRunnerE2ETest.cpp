// A whole task the way the interface runs it: the step runner in its script
// form runs a real two-pass job script through the "mencodersh" interpreter of
// the working directory, the script announces its steps through the step
// form, encodes with the real MEncoder (through the encoder wrapper when it is
// built), removes the first pass's output with the delete form and ends with
// the end form, which cleans the task's temporary files.
//
// The script waits at two points for the test's go-ahead, so the values of
// each step can be checked while they are current, as the progress window's
// poll would see them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/ScriptDialect.h"
#include "platform/JobState.h"
#include "platform/RunGroup.h"
#include "platform/SqliteStore.h"
#include "platform/StepRunner.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

extern char** environ;

namespace velmora {
namespace {

using namespace std::chrono_literals;

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit = 60s) {
  return test::waitUntil(condition, limit, 20ms);
}

// Starts `program` `args` in `dir`, without waiting, output into `logDir`.
pid_t start(const std::string& program, const std::vector<std::string>& args,
            const std::string& dir, const std::string& logDir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (logDir + "/runner.out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (logDir + "/runner.err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : 0;
}

// Ends a run that a failed assertion left behind.
class RunGuard {
 public:
  RunGuard(pid_t runner, std::string workDir) : runner_(runner), workDir_(std::move(workDir)) {}
  ~RunGuard() {
    if (runner_ <= 0) return;
    RunGroup::signal(workDir_, SIGKILL);
    ::kill(runner_, SIGKILL);
    ::waitpid(runner_, nullptr, 0);
  }
  // The runner's exit status, once it has ended on its own.
  int wait() {
    int status = 0;
    const bool ended = waitUntil([&] { return ::waitpid(runner_, &status, WNOHANG) == runner_; });
    if (!ended) return -1;
    runner_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t runner_;
  std::string workDir_;
};

TEST(StepRunnerE2E, ATwoPassTaskPublishesEachStepAndCleansUpAtItsEnd) {
  const std::string runner = test::binDir() + "/VidIzo";
  ASSERT_TRUE(test::fileExists(runner)) << "build the VidIzo target first";
  const std::string wrapper = test::binDir() + "/velmora-mencoder";
  const bool throughWrapper = test::fileExists(wrapper);
  const std::string source = test::media::mpeg2ProgramStream();

  const std::string workDir = test::makeTempDir("work") + "/";
  const std::string outDir = test::makeTempDir("out") + "/Mes films";
  ASSERT_EQ(::mkdir(outDir.c_str(), 0700), 0);
  const std::string output = outDir + "/clip_PocketPC.avi";
  for (const auto& [link, target] : {std::pair<std::string, std::string>{"VidIzo", runner},
                                     {"mencodersh", "/bin/sh"},
                                     {"mencoder", throughWrapper ? wrapper : "/usr/bin/mencoder"}})
    ASSERT_EQ(::symlink(target.c_str(), (workDir + link).c_str()), 0) << link;

  // Leftovers of an earlier task that the end form must remove, and files it
  // must leave.
  const auto temporaries = StepRunner::taskTemporaryFiles(output, workDir);
  for (const auto& file : temporaries) test::writeFile(file, "old");
  test::writeFile(outDir + "/keep.avi", "not a temporary");

  const ScriptDialect& d = ScriptDialect::posix();
  const std::string log = " >> 1.txt 2>> 2.txt";
  const std::string encode = d.program("mencoder") + " " + d.quote(source) +
                             " -oac mp3lame -lameopts cbr:br=32 -ovc lavc -lavcopts "
                             "vcodec=mpeg4:vbitrate=200:vpass=";
  const auto waitFor = [](const char* gate) {
    return std::string("while [ ! -e ") + gate + " ]; do sleep 0.05; done";
  };
  const std::vector<std::string> lines = {
      d.program("VidIzo") + " 40 1 " + d.quote("Encoding PASS 1"),
      waitFor("go1"),
      encode + "1 -ffourcc DX50 -o " + d.quote(output) + log,
      "echo RIEN" + log,
      "echo " + std::string(55, '=') + log,
      d.program("VidIzo") + " VDub " + d.quote(output),
      d.program("VidIzo") + " 100 1 " + d.quote("Encoding PASS 2"),
      waitFor("go2"),
      encode + "2 -ffourcc DX50 -o " + d.quote(output) + ">> 1.txt 2>> 2.txt",
      "echo " + std::string(55, '~') + " >> 1.txt",
      "echo " + std::string(55, '~') + " >> 2.txt",
      d.program("VidIzo") + " 100 5 " + d.quote(output),
  };
  test::writeFile(workDir + "temp.bat", d.scriptText(lines));
  test::writeFile(workDir + "1.txt", "");
  test::writeFile(workDir + "2.txt", "");

  // The runner is a separate process: it finds the working directory in the
  // user's store, which this test shares with it through the environment.
  auto store = SqliteStore::openUserStore();
  ASSERT_TRUE(store->isOpen()) << store->lastError();
  ASSERT_TRUE(store->writeString(kVelmoraKey, "TempRep", workDir));
  JobState state(*store);
  state.startRun();
  state.resetEncoder();

  const pid_t pid = start(runner, {"-e", "100", outDir}, workDir, workDir);
  ASSERT_GT(pid, 0);
  RunGuard guard(pid, workDir);

  // Step 1 announced, encoder not started yet.
  ASSERT_TRUE(waitUntil([&] { return state.peekEtapeEnCours() == "Encoding PASS 1"; }))
      << test::readFile(workDir + "runner.err");
  EXPECT_EQ(state.readEtatText(), "40");
  EXPECT_EQ(state.readNumEtapeText(), "1");
  // The run's process group, led by the runner, is where the interface can
  // find it.
  ASSERT_TRUE(waitUntil([&] { return RunGroup::find(workDir).has_value(); }, 10s));
  EXPECT_EQ(RunGroup::find(workDir), pid);
  EXPECT_EQ(state.takeEtapeEnCours(), "Encoding PASS 1");  // consumed, as the window does
  test::writeFile(workDir + "go1", "");

  // Step 2 announced: pass 1 is over, its output deleted, its log kept.
  ASSERT_TRUE(waitUntil([&] { return state.peekEtapeEnCours() == "Encoding PASS 2"; }))
      << test::readFile(workDir + "2.txt");
  EXPECT_EQ(state.readEtatText(), "100");
  EXPECT_EQ(state.readNumEtapeText(), "1");
  EXPECT_FALSE(test::fileExists(output));
  EXPECT_TRUE(test::fileExists(workDir + "divx2pass.log"));
  if (throughWrapper) {
    // Between the step announcement and the next encoder run, the previous
    // run's final position is what a poll reads.
    EXPECT_GE(state.readEncoder().pos.value_or(0), 9900);
  }
  test::writeFile(workDir + "go2", "");

  // The end form.
  ASSERT_EQ(guard.wait(), 0) << test::readFile(workDir + "runner.err");
  EXPECT_EQ(state.readEtatText(), "100");
  EXPECT_EQ(state.readNumEtapeText(), "5");
  EXPECT_EQ(state.peekEtapeEnCours(), output);  // a path with a space, whole
  if (throughWrapper) {
    EXPECT_GE(state.readEncoder().pos.value_or(0), 9900);
  } else {
    // The bare encoder (wrapper not built) publishes nothing: the values stay
    // at the reset.
    EXPECT_EQ(state.readEncoder().pos, 0);
  }

  for (const auto& file : temporaries) EXPECT_FALSE(test::fileExists(file)) << file;
  EXPECT_TRUE(test::fileExists(outDir + "/keep.avi"));
  EXPECT_FALSE(test::fileExists(workDir + RunGroup::fileName()));
  const std::string avi = test::readFile(output);
  ASSERT_GT(avi.size(), 1000u) << test::readFile(workDir + "2.txt");
  EXPECT_EQ(avi.substr(0, 4), "RIFF");
  EXPECT_EQ(avi.substr(8, 4), "AVI ");

  // Both encoder runs and the separators went to the logs, in order.
  const std::string out = test::readFile(workDir + "1.txt");
  const size_t pass1 = out.find("Writing index");
  // (MEncoder draws longer "=" rules of its own; the step separator is a line
  // of exactly 55.)
  const size_t separator = out.find("RIEN\n" + std::string(55, '=') + "\n");
  const size_t pass2 = out.find("Writing index", separator == std::string::npos ? 0 : separator);
  EXPECT_NE(pass1, std::string::npos) << out;
  EXPECT_LT(pass1, separator);
  EXPECT_NE(pass2, std::string::npos);
  EXPECT_NE(out.find(std::string(55, '~')), std::string::npos);
  EXPECT_NE(test::readFile(workDir + "2.txt").find(std::string(55, '~')), std::string::npos);
}

TEST(StepRunnerE2E, StoppingTheRecordedGroupEndsTheEncoderAndTheRunner) {
  const std::string runner = test::binDir() + "/VidIzo";
  ASSERT_TRUE(test::fileExists(runner)) << "build the VidIzo target first";
  const std::string workDir = test::makeTempDir("work") + "/";
  ASSERT_EQ(::symlink(runner.c_str(), (workDir + "VidIzo").c_str()), 0);
  ASSERT_EQ(::symlink("/bin/sh", (workDir + "mencodersh").c_str()), 0);
  // A stand-in encoder that would run for a minute.
  test::writeFile(workDir + "temp.bat",
                  "./VidIzo 100 1 'Encoding streams'\nsleep 60 >> 1.txt 2>> 2.txt\n"
                  "./VidIzo 100 5 /nowhere/clip.avi\n");
  auto store = SqliteStore::openUserStore();
  ASSERT_TRUE(store->writeString(kVelmoraKey, "TempRep", workDir));
  JobState state(*store);

  const pid_t pid = start(runner, {"-e", "100", workDir}, workDir, workDir);
  RunGuard guard(pid, workDir);
  ASSERT_TRUE(waitUntil([&] { return RunGroup::find(workDir).has_value(); }, 20s));
  ASSERT_TRUE(waitUntil([&] { return state.readNumEtapeText() == "1"; }, 20s));
  const auto stopped = std::chrono::steady_clock::now();
  EXPECT_TRUE(RunGroup::signal(workDir, SIGTERM));
  EXPECT_EQ(guard.wait(), 128 + SIGTERM);
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, 10s);
  EXPECT_EQ(state.readNumEtapeText(), "1");  // the end form never ran
  EXPECT_FALSE(RunGroup::find(workDir).has_value());
}

}  // namespace
}  // namespace velmora
