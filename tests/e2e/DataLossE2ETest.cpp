// Nothing of the user's is lost, end to end with the real velmora-cli, step
// runner and MEncoder: the repair never writes over its own source, outputs
// of one queue never destroy each other, a stopped, failed or killed task
// leaves nothing under its output's name, the resume a stopped run prints
// makes what the run would have made, and every kind of job leaves exactly
// the file the user named.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ScriptDialect.h"
#include "core/Text.h"
#include "platform/SqliteStore.h"
#include "tests/support/CliProcess.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/RunWatch.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

namespace media = test::media;
using namespace std::chrono_literals;
using Args = std::vector<std::string>;
using test::CliResult;

const ScriptDialect& sh = ScriptDialect::posix();
const char kArchos[] = "Archos AV400/PMA400 series";

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* entry = ::readdir(d))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
        names.push_back(entry->d_name);
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string copyInto(const std::string& fixture, const std::string& dir, const std::string& name) {
  ::mkdir(dir.c_str(), 0700);
  const std::string path = dir + "/" + name;
  test::writeFile(path, test::readFile(fixture));
  return path;
}

std::string fourCCOf(const std::string& path) {
  const test::Probe probed = test::probe(path);
  const auto* video = probed.first("video");
  return video ? video->tag : "";
}

// An MPEG-2 program stream of `seconds` at 320x240: long enough for a run to
// be met at work.
std::string longClip(const std::string& path, int seconds) {
  const std::string length = std::to_string(seconds);
  EXPECT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=" +
                         length + " -f lavfi -i sine=duration=" + length +
                         " -c:v mpeg2video -c:a mp2 " + sh.quote(path))
                            .c_str()),
            0);
  return path;
}

// A task line of the PDA from `source` to `destination`, as the window saves it.
std::string pdaTaskLine(const std::string& source, const std::string& destination) {
  return source + "," + destination +
         ",12-22050-24- -Mono-2-25.000-XVID-0-0-36- - - -0,160x120,"
         "0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000";
}

std::string listOf(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  test::writeFile(path, text);
  return path;
}

// A command line the program printed, run by the shell as a user pastes it.
CliResult runPrinted(const std::string& command) {
  const std::string dir = test::makeTempDir("printed");
  const std::string program = "velmora-cli ";
  EXPECT_EQ(command.rfind(program, 0), 0u) << command;
  const int status = std::system((sh.quote(test::binDir() + "/velmora-cli") + " " +
                                  command.substr(program.size()) + " > " + sh.quote(dir + "/out") +
                                  " 2> " + sh.quote(dir + "/err"))
                                     .c_str());
  CliResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = test::readFile(dir + "/out");
  result.err = test::readFile(dir + "/err");
  return result;
}

// The run's installed MEncoder, held (SIGSTOP) once it has written part of
// an output in `folder` named from `prefix`: a test then meets the run at
// work in its first task however fast the machine encodes.
pid_t holdTheEncoder(const std::string& folder, const std::string& prefix) {
  pid_t encoder = 0;
  test::waitUntil(
      [&] {
        encoder = test::installedEncoderOfTheRun(test::cliWorkDir());
        return encoder != 0 && test::writtenInto(folder, prefix);
      },
      60s, 1ms);
  if (encoder > 0) ::kill(encoder, SIGSTOP);
  return encoder;
}

class DataLossE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"velmora-cli", "VidIzo", "velmora-mencoder"})
      ASSERT_TRUE(test::fileExists(test::binDir() + "/" + program)) << "build " << program;
    // The device a run without --device takes.
    ASSERT_TRUE(SqliteStore::openUserStore()->writeString(kVelmoraKey, "Device", "PDA"));
  }

  std::string out = test::makeTempDir("out");
};

// ---- the repair ------------------------------------------------------------

TEST_F(DataLossE2ETest, TheRepairNeverWritesOverItsSourceAndReplacesAFileOnlyWhenAsked) {
  const std::string source = copyInto(media::mpeg4AspAvi(), out, "clip.avi");
  const std::string original = test::readFile(source);
  const std::string repaired = out + "/clip_resynched.avi";
  struct Link {
    const char* what;
    int (*make)(const char*, const char*);
  };
  for (const Link& link : {Link{"hard link", ::link}, Link{"symbolic link", ::symlink}}) {
    SCOPED_TRACE(link.what);
    ASSERT_EQ(link.make(source.c_str(), repaired.c_str()), 0);
    for (const Args& args : {Args{"repair", source}, Args{"repair", "--overwrite", source}}) {
      const CliResult refused = test::runCli(args);
      EXPECT_EQ(refused.status, 1) << refused.all();
      EXPECT_NE(refused.err.find("is the source file itself"), std::string::npos) << refused.all();
      EXPECT_TRUE(test::readFile(source) == original) << "the source is whole";
    }
    ::unlink(repaired.c_str());
  }

  test::writeFile(repaired, "precious");
  const CliResult unasked = test::runCli({"repair", source});
  EXPECT_EQ(unasked.status, 1) << unasked.all();
  EXPECT_NE(unasked.err.find("the output file already exists: " + repaired), std::string::npos)
      << unasked.all();
  EXPECT_EQ(test::readFile(repaired), "precious");

  const CliResult asked = test::runCli({"repair", "--overwrite", source});
  EXPECT_EQ(asked.status, 0) << asked.all();
  EXPECT_EQ(fourCCOf(repaired), "XVID");
  EXPECT_TRUE(test::readFile(source) == original);
  EXPECT_EQ(filesIn(out), (std::vector<std::string>{"clip.avi", "clip_resynched.avi"}));
}

// ---- outputs of one queue ----------------------------------------------------

TEST_F(DataLossE2ETest, TasksThatWouldDestroyEachOthersFilesAreRefusedBeforeAnythingRuns) {
  const std::string films = test::makeTempDir("films");
  const std::string a = copyInto(media::mpeg2ProgramStream(), films + "/a", "clip.mpg");
  const std::string b = copyInto(media::mpeg2ProgramStream(), films + "/b", "clip.mpg");
  const std::string avi = copyInto(media::mpeg4AspAvi(), films + "/a", "clip.avi");
  const std::string first = copyInto(media::mpeg4AspAvi(), films, "first.avi");
  const std::string second = copyInto(media::mpeg4AspAvi(), films, "second.avi");
  // Each case writes into a folder of its own (`into`, "%" in the message).
  struct Case {
    const char* what;
    std::string into;
    Args (*args)(const std::string& into, const Args& files);
    const char* message;
  };
  const Args files{a, b, avi, first, second};
  const Case cases[] = {
      {"two sources of one name from two folders into one folder", test::makeTempDir("into"),
       [](const std::string& into, const Args& f) {
         return Args{"encode", "--device", "PDA", "--output", into, f[0], f[1]};
       },
       "Tasks 1 and 2 both write \"%/clip_PocketPC.avi\"; give one of them another output name"},
      {"clip.mpg and clip.avi of one folder", test::makeTempDir("into"),
       [](const std::string& into, const Args& f) {
         return Args{"encode", "--device", "PDA", "--output", into, f[0], f[2]};
       },
       "Tasks 1 and 2 both write \"%/clip_PocketPC.avi\""},
      {"a task list naming one output twice", test::makeTempDir("into"),
       [](const std::string& into, const Args& f) {
         return Args{"run", "--device", "PDA",
                     listOf(into + ".vlm", {pdaTaskLine(f[3], into + "/x.avi"),
                                            pdaTaskLine(f[4], into + "/x.avi")})};
       },
       "Tasks 1 and 2 both write \"%/x.avi\""},
      {"task 1 writing the source of task 2", test::makeTempDir("into"),
       [](const std::string& into, const Args& f) {
         return Args{
             "run", "--device", "PDA", "--overwrite",
             listOf(into + ".vlm", {pdaTaskLine(f[3], f[4]), pdaTaskLine(f[4], into + "/y.avi")})};
       },
       "Task 1 writes \"$/second.avi\", which task 2 reads; give task 1 another output name"},
      {"task 2 writing the source of task 1", test::makeTempDir("into"),
       [](const std::string& into, const Args& f) {
         return Args{
             "run", "--device", "PDA", "--overwrite",
             listOf(into + ".vlm", {pdaTaskLine(f[3], into + "/z.avi"), pdaTaskLine(f[4], f[3])})};
       },
       "Task 2 writes \"$/first.avi\", which task 1 reads"},
  };
  const std::string firstBytes = test::readFile(first), secondBytes = test::readFile(second);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliResult refused = test::runCli(c.args(c.into, files));
    EXPECT_EQ(refused.status, 1) << refused.all();
    std::string message = replaceAll(c.message, "%", c.into);
    message = replaceAll(message, "$", films);
    EXPECT_NE(refused.err.find(message), std::string::npos) << refused.all();
    EXPECT_EQ(refused.out.find("have been encoded"), std::string::npos) << refused.all();
    EXPECT_TRUE(filesIn(c.into).empty()) << "nothing ran";
    EXPECT_TRUE(test::readFile(first) == firstBytes) << "the sources are whole";
    EXPECT_TRUE(test::readFile(second) == secondBytes);
  }
}

// ---- stopped, killed and failed tasks --------------------------------------

// Ctrl-C in the first of two tasks for a device that is not the stored one:
// neither output's name is written, nothing unfinished is left, and the
// command the run prints takes the tasks up with the run's device, making
// the files the run would have made.
TEST_F(DataLossE2ETest, AStoppedRunLeavesNoOutputAndTheResumeItPrintsMakesWhatItWouldHave) {
  const std::string films = test::makeTempDir("films");
  const std::string one = longClip(films + "/one.mpg", 10);
  const std::string two = copyInto(one, films, "two.mpg");
  const std::string dir = test::makeTempDir("stop");
  const pid_t run = test::spawnCli({"encode", "--device", kArchos, "--output", out, one, two},
                                   dir + "/out", dir + "/err");
  ASSERT_GT(run, 0);
  const pid_t encoder = holdTheEncoder(out, "one_");
  ASSERT_GT(encoder, 0) << test::readFile(dir + "/err");
  ::kill(run, SIGINT);
  const CliResult stopped = test::finishCli(run, dir + "/out", dir + "/err");
  EXPECT_EQ(stopped.status, 130) << stopped.all();
  EXPECT_NE(stopped.out.find("Stopped: 0 of 2 tasks encoded, 2 not done"), std::string::npos)
      << stopped.all();
  EXPECT_TRUE(filesIn(out).empty()) << "a stopped task leaves nothing: " << filesIn(out).front();

  const std::string opening = "(velmora-cli run ";
  const size_t from = stopped.err.find(opening);
  const size_t to = stopped.err.find(" takes them up again", from);
  ASSERT_NE(to, std::string::npos) << stopped.all();
  const std::string resume = stopped.err.substr(from + 1, to - from - 1);
  EXPECT_NE(resume.find("--device '" + std::string(kArchos) + "'"), std::string::npos) << resume;

  const CliResult resumed = runPrinted(resume);
  EXPECT_EQ(resumed.status, 0) << resume << "\n" << resumed.all();
  EXPECT_EQ(resumed.err.find("using the device"), std::string::npos) << resumed.all();
  const std::vector<std::string> made = filesIn(out);
  EXPECT_EQ(made, (std::vector<std::string>{"one_Archos.avi", "two_Archos.avi"}));
  for (const std::string& name : made)
    EXPECT_EQ(fourCCOf(out + "/" + name), "XVID") << name << ": the Archos profile's encoder";
}

// The front end killed in the first task: the run's processes go on and end
// that task; its output is in place and the task off the pending queue, so
// taking the queue up runs the second task only and is not refused.
TEST_F(DataLossE2ETest, AFrontEndKilledMidRunLeavesAQueueThatCanBeTakenUp) {
  const std::string films = test::makeTempDir("films");
  const std::string one = longClip(films + "/one.mpg", 10);
  const std::string two = copyInto(one, films, "two.mpg");
  const std::string dir = test::makeTempDir("killed");
  const pid_t run = test::spawnCli({"encode", "--device", "PDA", "--output", out, one, two},
                                   dir + "/out", dir + "/err");
  ASSERT_GT(run, 0);
  const pid_t encoder = holdTheEncoder(out, "one_");
  ASSERT_GT(encoder, 0) << test::readFile(dir + "/err");
  const pid_t group = RunGroup::find(test::cliWorkDir()).value_or(0);
  ::kill(run, SIGKILL);
  ::waitpid(run, nullptr, 0);
  ::kill(encoder, SIGCONT);
  ASSERT_TRUE(test::waitUntil([&] { return !test::groupAlive(group); }, 120s, 20ms))
      << "the run's processes did not end";

  EXPECT_EQ(filesIn(out), std::vector<std::string>{"one_PocketPC.avi"});
  EXPECT_EQ(fourCCOf(out + "/one_PocketPC.avi"), "DX50");
  const std::string pending = test::cliWorkDir() + "velmoraTaches.txt";
  const std::vector<std::string> left = split(trim(test::readFile(pending)), '\n');
  ASSERT_EQ(left.size(), 1u) << test::readFile(pending);
  EXPECT_NE(left[0].find(two), std::string::npos) << left[0];

  const CliResult resumed = test::runCli({"run", "--device", "PDA", pending});
  EXPECT_EQ(resumed.status, 0) << resumed.all();
  EXPECT_EQ(filesIn(out), (std::vector<std::string>{"one_PocketPC.avi", "two_PocketPC.avi"}));
  EXPECT_FALSE(test::fileExists(pending)) << "a queue taken up to its end goes";
}

// ---- the names jobs leave ----------------------------------------------------

// Whatever the job's steps (two passes, the Archos container step, a title
// set, a preview), its folder holds the file the user named and nothing
// else once it has succeeded.
TEST_F(DataLossE2ETest, EveryKindOfJobLeavesExactlyTheFileTheUserNamed) {
  const media::DvdTitleSet dvd = media::copyDvdTitleSet(test::makeTempDir("dvd"));
  struct Case {
    const char* what;
    Args options;
    std::string source;
    const char* fourCC;
  };
  const Case cases[] = {
      {"one pass", {"--device", "PDA"}, media::mpeg4AspAvi(), "DX50"},
      {"two passes", {"--device", "PDA", "--two-pass"}, media::mpeg4AspAvi(), "DX50"},
      {"the Archos container step", {"--device", kArchos}, media::mpeg4AspAvi(), "XVID"},
      {"the Archos container step after two passes",
       {"--device", kArchos, "--two-pass"},
       media::mpeg4AspAvi(),
       "XVID"},
      {"a title set for an Archos", {"--device", kArchos}, dvd.vobs[0], "XVID"},
      {"an Archos preview",
       {"--device", kArchos, "--preview"},
       media::mpeg2TwelveSeconds(),
       "XVID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = test::makeTempDir("named");
    Args args{"encode", "--output", folder + "/holiday.avi"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(c.source);
    const CliResult made = test::runCli(args);
    EXPECT_EQ(made.status, 0) << made.all();
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"holiday.avi"});
    EXPECT_EQ(fourCCOf(folder + "/holiday.avi"), c.fourCC);
  }
}

}  // namespace
}  // namespace velmora
