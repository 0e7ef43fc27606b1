/*
 * Runs the MEncoder wrapper inside the test process against a shell script that plays the encoder.
 * The fixture installs the script, points the wrapper's two output descriptors at files and clears
 * the FAKE_ variables; a test then sets the variables it needs and calls run. What happened is
 * read back from four places: the returned status, the captured texts, the log of encoder calls,
 * and the in-memory store holding the progress figures and the recorded failure. The number of
 * logged calls shows whether the wrapper encoded once or did the work again.
 */
#include "platform/MencoderWrapper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <thread>

#include "platform/JobState.h"
#include "platform/MemoryStore.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

// A stand-in MEncoder: logs its arguments (one call per line), prints a run's
// status lines and closing line, and misbehaves as the environment asks:
// FAKE_DUPLICATES reports duplicated frames unless read with -demuxer lavf,
// FAKE_EXIT sets the exit code, FAKE_STILL prints a status line at 0 % only,
// FAKE_WAIT waits for a signal and reports it with exit code 7,
// FAKE_OUTPUT_BYTES leaves that many bytes in the file FAKE_OUTPUT (whatever
// its closing line says it wrote), FAKE_SIGNAL ends it by that signal.
constexpr const char* kFakeMencoder = R"sh(#!/bin/sh
echo "$*" >> "$FAKE_LOG"
if [ -n "$FAKE_WAIT" ]; then
  trap 'echo interrupted; exit 7' TERM INT
  echo ready > "$FAKE_WAIT"
  sleep 30 > /dev/null 2>&1 &
  wait
fi
case " $* " in *" - "*) printf 'stdin %s bytes\n' "$(wc -c | tr -d ' ')";; esac
printf 'MEncoder stand-in\n'
printf 'Pos:   0.0s      1f ( 0%%)  0.00fps Trem:   0min   0mb  A-V:0.000 [0:0]\r'
if [ -z "$FAKE_STILL" ]; then
  printf 'Pos:   1.0s     25f (50%%) 25.40fps Trem:   1min   3mb  A-V:0.000 [0:0]\r'
  printf 'Pos:   2.0s     50f (100%%) 24.60fps Trem:   0min   4mb  A-V:0.000 [0:0]\r'
fi
printf '\nVideo stream:  100.000 kbit/s  (12500 B/s)  size: 25000 bytes  2.000 secs  50 frames\n'
case " $* " in
  *" -demuxer lavf "*) ;;
  *) if [ -n "$FAKE_DUPLICATES" ]; then
       i=0; while [ $i -lt 40 ]; do echo "1 duplicate frame(s)!" >&2; i=$((i+1)); done
     fi;;
esac
if [ -n "$FAKE_OUTPUT" ]; then head -c "$FAKE_OUTPUT_BYTES" /dev/zero > "$FAKE_OUTPUT"; fi
if [ -n "$FAKE_SIGNAL" ]; then kill -"$FAKE_SIGNAL" $$; fi
exit ${FAKE_EXIT:-0}
)sh";

class MencoderWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::makeTempDir("wrapper");
    config_.realMencoder = dir_ + "/mencoder";
    test::writeFile(config_.realMencoder, kFakeMencoder);
    ::chmod(config_.realMencoder.c_str(), 0755);
    config_.player = "/bin/false";  // nothing identified: the run's own checks decide
    config_.cacheDir = dir_ + "/cache";
    config_.cores = 2;
    // The files are emptied only here, so within one test the texts of successive runs add up.
    // Tests that run the wrapper more than once must compare against the accumulated text or
    // search in it.
    config_.outputFd = ::open((dir_ + "/1.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    config_.errorFd = ::open((dir_ + "/2.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    source_ = dir_ + "/clip.avi";
    test::writeFile(source_, "a source file");
    ::setenv("FAKE_LOG", (dir_ + "/calls").c_str(), 1);
    // Environment variables belong to the process and outlast a test. One left set would change
    // the fake's behaviour in the next test; FAKE_WAIT, for instance, would make it sit waiting
    // for a signal.
    for (const char* name : {"FAKE_DUPLICATES", "FAKE_EXIT", "FAKE_STILL", "FAKE_WAIT",
                             "FAKE_OUTPUT", "FAKE_OUTPUT_BYTES", "FAKE_SIGNAL"})
      ::unsetenv(name);
  }
  void TearDown() override {
    ::close(config_.outputFd);
    ::close(config_.errorFd);
  }

  // The wrapper is called as a function, not started as a program, so it shares this process's
  // standard input, environment and signals. The tests on standard input and termination rely on
  // that.
  int run(const std::vector<std::string>& args) {
    return runMencoderWrapper(args, store_, config_);
  }
  std::string stdoutText() { return test::readFile(dir_ + "/1.txt"); }
  std::string stderrText() { return test::readFile(dir_ + "/2.txt"); }
  // Gives one entry per encoder start, in order. The fake joins its arguments with blanks, so the
  // boundaries between arguments are not visible here. A last line without a newline would be left
  // out.
  std::vector<std::string> calls() {
    std::vector<std::string> lines;
    std::string all = test::readFile(dir_ + "/calls"), line;
    for (char c : all) {
      if (c != '\n')
        line += c;
      else
        lines.push_back(line), line.clear();
    }
    return lines;
  }
  // An absent or non-integer value reads as -1, so a test expecting 0 passes only if 0 was really
  // written.
  int32_t value(const std::string& name) { return store_.readInt(kEncoderKey, name).value_or(-1); }

  std::string dir_, source_;
  MencoderWrapperConfig config_;
  MemoryStore store_;
};

TEST_F(MencoderWrapperTest, PassesTheOutputThroughAndPublishesTheLastFigures) {
  EXPECT_EQ(run({source_, "-ovc", "lavc", "-o", dir_ + "/out.avi"}), 0);
  EXPECT_EQ(stdoutText(),
            "MEncoder stand-in\n"
            "Pos:   0.0s      1f ( 0%)  0.00fps Trem:   0min   0mb  A-V:0.000 [0:0]\r"
            "Pos:   1.0s     25f (50%) 25.40fps Trem:   1min   3mb  A-V:0.000 [0:0]\r"
            "Pos:   2.0s     50f (100%) 24.60fps Trem:   0min   4mb  A-V:0.000 [0:0]\r"
            "\nVideo stream:  100.000 kbit/s  (12500 B/s)  size: 25000 bytes  2.000 secs  50 "
            "frames\n");
  EXPECT_EQ(stderrText(), "");  // nothing changed, nothing said
  EXPECT_EQ(calls(), std::vector<std::string>{source_ + " -ovc lavc -o " + dir_ + "/out.avi"});
  // The figures come from the last status line: 100% is stored as 10000, in hundredths of a
  // percent, 0min as 0, 4mb as 4, and 24.60fps as 25, so the speed is not cut down to 24.
  EXPECT_EQ(value(kMencoderPos), 10000);
  EXPECT_EQ(value(kMencoderTrem), 0);
  EXPECT_EQ(value(kMencoderSize), 4);
  EXPECT_EQ(value(kMencoderSpeed), 25);
}

TEST_F(MencoderWrapperTest, ARunStartsFromZeroAndEndsWithTheEncodersExitCode) {
  // The fake stops at its 0 % line, so only a reset or that line can replace the old 10000.
  store_.writeInt(kEncoderKey, kMencoderPos, 10000);  // left by the previous run
  ::setenv("FAKE_STILL", "1", 1);
  ::setenv("FAKE_EXIT", "3", 1);
  EXPECT_EQ(run({source_, "-ovc", "lavc", "-o", "out.avi"}), 3);
  EXPECT_EQ(value(kMencoderPos), 0);
  EXPECT_EQ(calls().size(), 1u);  // a failed run is not redone
}

TEST_F(MencoderWrapperTest, TranslatesDivx4AndSaysSoOnStandardError) {
  EXPECT_EQ(run({source_, "-nosound", "-ovc", "divx4", "-divx4opts", "q=5:pass=1:br=1200", "-o",
                 "out.avi"}),
            0);
  // The codec becomes lavc with vcodec=mpeg4, br=1200 turns into vbitrate=1200 and pass=1 into
  // vpass=1, while q=5 has no counterpart in the result. The other arguments keep their place.
  EXPECT_EQ(calls(), std::vector<std::string>{source_ + " -nosound -ovc lavc -lavcopts "
                                                        "vcodec=mpeg4:vbitrate=1200:vpass=1 -o "
                                                        "out.avi"});
  const std::string said = stderrText();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test;
  // with the count below it requires a single, prefixed line.
  EXPECT_EQ(said.rfind("velmora-mencoder: ", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(MencoderWrapperTest, ClosesTheGapsOfTheFirstPassLogBeforeTheSecondPass) {
  const std::string log = dir_ + "/job.log";
  // The in numbers run 0, 2, 3, so frame 1 is the one gap, while the out numbers are already
  // consecutive.
  const std::string gapped = "in:0 out:0 type:1;\nin:2 out:1 type:2;\nin:3 out:2 type:2;\n";
  const std::vector<std::string> pass2{
      source_,        "-oac", "mp3lame", "-ovc",   "lavc", "-lavcopts", "vcodec=mpeg4:vpass=2",
      "-passlogfile", log,    "-o",      "out.avi"};

  // A first pass only writes the log; the wrapper leaves it to MEncoder.
  test::writeFile(log, gapped);
  std::vector<std::string> pass1 = pass2;
  // Index 6 is the -lavcopts value; the two passes differ in nothing else, so vpass alone decides
  // whether the log is touched.
  pass1[6] = "vcodec=mpeg4:vpass=1";
  EXPECT_EQ(run(pass1), 0);
  EXPECT_EQ(test::readFile(log), gapped);
  EXPECT_EQ(stderrText(), "");

  EXPECT_EQ(run(pass2), 0);
  // Only the in numbers of the later frames move, 2 to 1 and 3 to 2; out and type stay as they
  // were.
  EXPECT_EQ(test::readFile(log), "in:0 out:0 type:1;\nin:1 out:1 type:2;\nin:2 out:2 type:2;\n");
  EXPECT_EQ(stderrText(), "velmora-mencoder: first pass log " + log +
                              " numbered again without its 1 gap (frames repeated by harddup and "
                              "refused by the encoder; a gap aborts this pass)\n");
  EXPECT_EQ(calls().back(), source_ +
                                " -oac mp3lame -ovc lavc -lavcopts vcodec=mpeg4:vpass=2 "
                                "-passlogfile " +
                                log + " -o out.avi");

  // A missing log is MEncoder's to report.
  ::unlink(log.c_str());
  EXPECT_EQ(run(pass2), 0);
  EXPECT_FALSE(test::fileExists(log));
}

// The fake reports 40 single duplicates and closes with 50 frames, so most of the output is
// repeats. The second call puts -demuxer lavf in front, for which the fake reports no duplicates,
// and the wrapper stops there.
TEST_F(MencoderWrapperTest, RedoesARunWhoseFramesWereDuplicates) {
  ::setenv("FAKE_DUPLICATES", "1", 1);
  EXPECT_EQ(run({source_, "-ovc", "lavc", "-o", "out.avi"}), 0);
  const auto made = calls();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1], "-demuxer lavf " + source_ + " -ovc lavc -o out.avi");
  EXPECT_NE(stderrText().find("velmora-mencoder: encoding again: 40 of its 50 frames"),
            std::string::npos)
      << stderrText();
  EXPECT_EQ(value(kMencoderPos), 10000);
}

// Standard input is used up by the first run, so a second one would have nothing to read. The same
// 40 duplicates that cause another run for a file must therefore leave this at one call.
TEST_F(MencoderWrapperTest, StandardInputPassesThroughAndIsNeverReadTwice) {
  ::setenv("FAKE_DUPLICATES", "1", 1);
  test::writeFile(dir_ + "/vobs", std::string(5000, 'v'));
  // Descriptor 0 is swapped for the whole test process, since the encoder inherits it. It is put
  // back before the checks, so later tests see the original input.
  const int savedStdin = ::dup(0);
  const int vobs = ::open((dir_ + "/vobs").c_str(), O_RDONLY);
  ::dup2(vobs, 0);
  ::close(vobs);
  const int status = run({"-demuxer", "2", "-ovc", "lavc", "-o", "out.avi", "-"});
  ::dup2(savedStdin, 0);
  ::close(savedStdin);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_NE(stdoutText().find("stdin 5000 bytes"), std::string::npos) << stdoutText();
}

TEST_F(MencoderWrapperTest, ForwardsTerminationToTheEncoderAndDoesNotRedoTheRun) {
  ::setenv("FAKE_DUPLICATES", "1", 1);
  const std::string ready = dir_ + "/ready";
  ::setenv("FAKE_WAIT", ready.c_str(), 1);
  // The fake creates the ready file after setting its trap, so the signal cannot arrive before it
  // can be handled. It is sent to this very process, where run must be catching it and passing it
  // on; the trap then prints "interrupted" and ends with 7.
  std::thread stopper([&] {
    test::waitUntil([&] { return test::fileExists(ready); }, std::chrono::seconds(5));
    ::kill(::getpid(), SIGTERM);
  });
  const int status = run({source_, "-ovc", "lavc", "-o", "out.avi"});
  stopper.join();
  EXPECT_EQ(status, 7);
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_NE(stdoutText().find("interrupted"), std::string::npos);
}

// Status 127 is what a shell gives for a command it cannot find. The path has to appear both on
// standard error and in the failure kept for the task.
TEST_F(MencoderWrapperTest, AnEncoderThatCannotStartEndsWith127AndAMessage) {
  config_.realMencoder = dir_ + "/missing";
  EXPECT_EQ(run({source_, "-o", "out.avi"}), 127);
  EXPECT_NE(stderrText().find(dir_ + "/missing"), std::string::npos);
  EXPECT_NE(JobState(store_).takeEncoderFailure()->find(dir_ + "/missing"), std::string::npos);
}

// The fake's closing line says it wrote 25000 bytes of video.
TEST_F(MencoderWrapperTest, AFailedRunIsNamedAndRecordedForTheTasksCheck) {
  const std::string output = dir_ + "/out.avi";
  struct Case {
    const char* what;
    const char* exitCode;
    const char* signal;
    const char* bytesLeft;  // in the output; "" leaves none
    int status;
    // Holds the start of the expected message, as text may follow it; nullopt means that no
    // failure may be recorded.
    std::optional<std::string> problem;
  };
  // A signal gives 128 plus its number, so KILL (9) ends as 137. Size is judged against the 25000
  // bytes of the closing line: 25400 left in the file passes, while 4096 turns an exit code of 0
  // into status 1.
  const Case cases[] = {
      {"a whole output", "0", "", "25400", 0, std::nullopt},
      {"an error status", "3", "", "25400", 3, "the encoder ended with status 3"},
      {"killed, however whole the output", "0", "KILL", "25400", 128 + SIGKILL,
       "the encoder was killed by signal 9 (Killed)"},
      {"over a file-size limit", "0", "XFSZ", "4096", 128 + SIGXFSZ,
       "File too large: the encoder was killed by signal 25 (File size limit exceeded)"},
      // A full disk or a limit it survives: the encoder ends well, short.
      {"lost writes", "0", "", "4096", 1,
       "a write to the output failed: the output holds 4096 of the 25000 bytes the encoder "
       "wrote; free space "},
  };
  // Empty strings switch a variable off, since the script tests for non-empty values and falls
  // back to exit code 0.
  for (const auto& c : cases) {
    ::unlink(output.c_str());
    ::setenv("FAKE_EXIT", c.exitCode, 1);
    ::setenv("FAKE_SIGNAL", c.signal, 1);
    ::setenv("FAKE_OUTPUT", output.c_str(), 1);
    ::setenv("FAKE_OUTPUT_BYTES", c.bytesLeft, 1);
    EXPECT_EQ(run({source_, "-ovc", "lavc", "-o", output}), c.status) << c.what;
    // Taking the failure also clears it. Were it left in the store, the next case's message would
    // be dropped in favour of this one.
    const auto recorded = JobState(store_).takeEncoderFailure();
    if (!c.problem) {
      EXPECT_EQ(recorded, std::nullopt) << c.what;
      continue;
    }
    ASSERT_TRUE(recorded) << c.what;
    EXPECT_EQ(recorded->rfind(*c.problem, 0), 0u) << c.what << ": " << *recorded;
    EXPECT_NE(stderrText().find("velmora-mencoder: " + *recorded + "\n"), std::string::npos)
        << c.what;
  }
  EXPECT_EQ(calls().size(), std::size(cases));  // a failed run is never redone
}

}  // namespace
}  // namespace velmora
