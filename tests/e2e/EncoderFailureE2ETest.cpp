// An encoder that is killed, runs into a file-size limit or loses its writes
// fails its task, whatever it left on disk: the real program encodes a
// generated clip through a stand-in for the encoder that runs the installed
// MEncoder and meets the fault on its way, and the verdict names the fault.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/CliProcess.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace media = test::media;
using test::CliResult;

struct EncoderFault {
  const char* what;
  std::string (*clip)();
  // The stand-in's body, after $MENCODER (the installed encoder) and $out
  // (the output) are set; "" runs the installed encoder as it is.
  const char* encoder;
  // A file-size limit (bytes) on the whole run, front end included; 0: none.
  rlim_t runLimit;
  // What the task's verdict says first; "" for a task that succeeds.
  const char* problem;
};

constexpr rlim_t kRunLimit = 200 * 1024;

const EncoderFault kFaults[] = {
    {"a normal encode succeeds", media::mpeg4AspAvi, "", 0, ""},
    {"killed with SIGKILL mid-encode", media::mpeg2TwelveSeconds,
     "( while [ ! -s \"$out\" ]; do sleep 0.01; done; kill -9 $$ ) &\n"
     "exec \"$MENCODER\" \"$@\"",
     0, "the encoder was killed by signal 9 (Killed)"},
    {"killed as it closed a whole file", media::mpeg4AspAvi, "\"$MENCODER\" \"$@\"\nkill -9 $$", 0,
     "the encoder was killed by signal 9 (Killed)"},
    {"the encoder wrapper itself killed", media::mpeg4AspAvi, "kill -9 $PPID", 0,
     "the encoder was killed by signal 9 (Killed)"},
    {"a file-size limit ends the encoder", media::mpeg4AspAvi,
     "ulimit -f 32\nexec \"$MENCODER\" \"$@\"", 0,
     "File too large: the encoder was killed by signal 25 (File size limit exceeded)"},
    // MEncoder goes on after failed writes, as on a full disk, and ends well.
    {"writes lost past a limit the encoder survives", media::mpeg4AspAvi,
     "trap '' XFSZ\nulimit -f 32\nexec \"$MENCODER\" \"$@\"", 0,
     "a write to the output failed: the output holds 16384 of the "},
    {"a file-size limit on the whole run", media::mpeg2TwelveSeconds, "", kRunLimit,
     "File too large: the encoder was killed by signal 25 (File size limit exceeded); the "
     "file-size limit is 204800 bytes"},
};

// The stand-in for the encoder, in `dir`; "" when the installed one runs.
std::string standIn(const std::string& dir, const std::string& body) {
  if (body.empty()) return "";
  const std::string path = dir + "/encoder";
  test::writeFile(path,
                  "#!/bin/sh\n"
                  "MENCODER=/usr/bin/mencoder\n"
                  "out= prev=\n"
                  "for a in \"$@\"; do [ \"$prev\" = -o ] && out=$a; prev=$a; done\n" +
                      body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

// Runs velmora-cli under a file-size limit of `limit` bytes (0: none), which
// everything it starts inherits.
CliResult encodeUnder(rlim_t limit, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment) {
  if (limit == 0) return test::runCli(args, environment);
  const std::string dir = test::makeTempDir("cli-run");
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit lowered = saved;
  lowered.rlim_cur = limit;
  ::setrlimit(RLIMIT_FSIZE, &lowered);
  const pid_t pid = test::spawnCli(args, dir + "/out", dir + "/err", environment);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  return test::finishCli(pid, dir + "/out", dir + "/err");
}

void PrintTo(const EncoderFault& fault, std::ostream* os) { *os << fault.what; }

class EncoderFailureE2ETest : public ::testing::TestWithParam<EncoderFault> {};

TEST_P(EncoderFailureE2ETest, DecidesTheTask) {
  for (const char* program : {"velmora-cli", "VidIzo", "velmora-mencoder"})
    ASSERT_TRUE(test::fileExists(test::binDir() + "/" + program)) << "build " << program;
  const EncoderFault& fault = GetParam();
  const std::string dir = test::makeTempDir("encoder-fault");
  const std::string output = dir + "/clip.avi";
  const std::string encoder = standIn(dir, fault.encoder);
  std::vector<std::string> environment;
  if (!encoder.empty()) environment.push_back("VELMORA_REAL_MENCODER=" + encoder);

  const CliResult result = encodeUnder(
      fault.runLimit, {"encode", "--device", "PDA", "--output", output, fault.clip()}, environment);
  const std::string logs =
      result.all() + "\n--- 2.txt\n" + test::readFile(test::cliWorkDir() + "2.txt");
  if (*fault.problem == '\0') {
    EXPECT_EQ(result.status, 0) << logs;
    EXPECT_TRUE(result.out.ends_with("1 tasks have been encoded\n")) << logs;
    return;
  }
  EXPECT_EQ(result.status, 1) << logs;
  EXPECT_NE(result.err.find("Output check: " + output + ": FAILED: " + fault.problem),
            std::string::npos)
      << logs;
  EXPECT_TRUE(result.out.ends_with("0 of 1 tasks encoded, 1 failed\n")) << logs;
  // Nothing is left under the output's name; what the encoder wrote is kept
  // beside it only when the verdict says so.
  EXPECT_FALSE(test::fileExists(output)) << logs;
  const bool kept = test::fileExists(output + ".velmora-part");
  EXPECT_EQ(kept, result.err.find("the unfinished file is kept beside it") != std::string::npos)
      << logs;
}

INSTANTIATE_TEST_SUITE_P(Faults, EncoderFailureE2ETest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<EncoderFault>& info) {
                           return "Case" + std::to_string(info.index + 1);
                         });

}  // namespace
}  // namespace velmora
