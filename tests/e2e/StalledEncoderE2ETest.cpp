// The encoder wrapper's watch ends an encoder that runs on for ever past its
// end (core/EncoderWatch.h), with the real program and the installed
// MEncoder: a stand-in runs it with the count of frames the wrapper adds
// taken out, so MEncoder meets its own hang at the file's end again
// (core/PartEnd.h). The run ends with the watch's line in the log, and the
// task's check judges the file: whole, it passes (and a viewer's measure);
// cut off before its index, it fails as unfinished. Before the watch it ran
// at full speed until it was killed by hand.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/CliProcess.h"
#include "tests/support/HangFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// The installed MEncoder, called without "-frames N".
std::string encoderWithoutCount(const std::string& dir) {
  const std::string path = dir + "/encoder";
  test::writeFile(path,
                  "#!/bin/sh\n"
                  "skip=\n"
                  "for a do\n"
                  "  shift\n"
                  "  if [ -n \"$skip\" ]; then skip=; continue; fi\n"
                  "  if [ \"$a\" = -frames ]; then skip=1; continue; fi\n"
                  "  set -- \"$@\" \"$a\"\n"
                  "done\n"
                  "exec /usr/bin/mencoder \"$@\"\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(StalledEncoderE2ETest, AnEncoderRunningOnPastItsEndIsEndedAndTheCheckJudgesItsFile) {
  const std::string dir = test::makeTempDir("stalled");
  const std::string output = dir + "/out.avi";
  const test::CliResult result =
      test::runCli({"encode", "--device", "PDA", "--log", "--preview", "--output", output,
                    test::media::tenSecondAllIntraAvi()},
                   {"VELMORA_REAL_MENCODER=" + encoderWithoutCount(dir)});
  const std::string encoderLog = test::readFile(test::cliWorkDir() + "2.txt");
  const std::string all = result.all() + "\n--- 2.txt\n" + encoderLog;
  EXPECT_NE(encoderLog.find("velmora-mencoder: the encoder was ended (SIGTERM): it had reached "
                            "the end it was asked for (position 10.0 s) and ran on for "),
            std::string::npos)
      << all;
  // MEncoder spins at times after writing its index and header, at times
  // before; it may end on SIGTERM and write them then, or need SIGKILL. The
  // check judges the file, never the signal.
  EXPECT_EQ(result.err.find("the encoder was killed by signal"), std::string::npos) << all;
  if (result.status == 0) {
    EXPECT_NEAR(test::decodeStream(output, "v").seconds, 10.0, 0.12);
    EXPECT_NEAR(test::decodeStream(output, "a").seconds, 10.0, 0.2);
  } else {
    EXPECT_EQ(result.status, 1) << all;
    EXPECT_NE(result.err.find("FAILED: the output has no index: the encoding did not finish"),
              std::string::npos)
        << all;
  }
}

}  // namespace
}  // namespace velmora
