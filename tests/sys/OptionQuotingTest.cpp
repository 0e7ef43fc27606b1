// End to end: options derived in the POSIX dialect from a task line full of
// hostile paths, run through /bin/sh as the job script runs them, reach the
// encoder with every path whole, and no injection attempt runs.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/JobFiles.h"
#include "core/OptionDeriver.h"
#include "core/TaskLine.h"
#include "platform/SystemUtils.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

std::vector<std::string> nulSeparated(const std::string& bytes) {
  std::vector<std::string> words;
  std::string word;
  for (char c : bytes) {
    if (c == '\0') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// The argument after `option`, or "<missing>".
std::string valueAfter(const std::vector<std::string>& argv, const std::string& option) {
  for (size_t i = 0; i + 1 < argv.size(); ++i)
    if (argv[i] == option) return argv[i + 1];
  return "<missing>";
}

class OptionQuotingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::makeTempDir("quoting");
    marker_ = dir_ + "/pwned";
    argvFile_ = dir_ + "/argv";
    ::setenv("VELMORA_FAKE_ARGV_FILE", argvFile_.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("VELMORA_FAKE_ARGV_FILE"); }

  // A path holding every kind of shell and task-line trouble.
  std::string hostile(const std::string& name) const {
    return dir_ + "/" + name + " '$(touch " + marker_ + ")' \"`touch " + marker_ + "`\" ;touch " +
           marker_ + " & $HOME %PATH% a,b;c -x\nnext.avi";
  }

  // Runs the job's encoder line as the POSIX script does and returns argv.
  std::vector<std::string> run(const std::string& source, const std::string& options) {
    const ScriptDialect& sh = ScriptDialect::posix();
    const std::string line =
        sh.quote(test::binDir() + "/fake_encoder") + " " + sh.quote(source) + " " + options;
    EXPECT_EQ(Sar_ExecuteWait("/bin/sh", {"-c", line}), 0) << line;
    return nulSeparated(test::readFile(argvFile_));
  }

  std::string dir_, marker_, argvFile_;
};

TEST_F(OptionQuotingTest, HostilePathsArriveWholeAndInjectNothing) {
  TaskRecord task;
  task.source = hostile("source");
  task.destination = hostile("output");
  // The subtitle path may hold anything but a double quote, which closes its
  // quoted form in the task line.
  const std::string subtitle = dir_ + "/sub $(touch " + marker_ + ") `id` ;x' %d.srt";
  task.subtitles = " -sub \"" + subtitle + "\" ";
  task.quality = 80;
  task.scaleWidth = 704;
  task.scaleHeight = 384;
  task.crop = "640:352";
  task.cutStart = "60";
  task.cutLength = "600";
  task.switches.twoPass = true;
  task.switches.xvid = true;
  task.switches.forcedFramerate = true;
  task.framerateBox = "23.976";
  task.percentage = 100;

  EncodeContext context;
  context.Device = "Archos AV400/PMA400 series";
  context.FontFile = hostile("font") + ".ttf";
  context.encoding = "cp1252";

  auto options = deriveOptions(writeTaskLine(task), context, ScriptDialect::posix());
  ASSERT_TRUE(options.ok()) << options.error();
  ASSERT_EQ(options->Fichier_depart, task.source);

  for (const std::string* text : {&options->Params, &options->Pass1, &options->Pass2}) {
    const std::vector<std::string> argv = run(options->Fichier_depart, *text);
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(argv[0], task.source);
    EXPECT_EQ(valueAfter(argv, "-o"), streamsOutputPath(task.destination));
    EXPECT_EQ(valueAfter(argv, "-font"), context.FontFile);
    EXPECT_EQ(valueAfter(argv, "-sub"), subtitle);
    EXPECT_EQ(valueAfter(argv, "-subcp"), "cp1252");
    EXPECT_EQ(valueAfter(argv, "-ofps"), "23.976");
    EXPECT_EQ(valueAfter(argv, "-endpos"), "600");
  }
  EXPECT_FALSE(test::fileExists(marker_));
}

TEST_F(OptionQuotingTest, DvdTrackSubtitlesKeepTheirIfoPathWhole) {
  TaskRecord task;
  task.dvd = true;
  task.nbVobs = 2;
  task.audioStream = "128";
  task.source = dir_ + "/VIDEO_TS $(touch " + marker_ + ")/VTS_01";
  task.destination = hostile("movie");
  const std::string ifo = dir_ + "/VIDEO_TS `touch " + marker_ + "`/VTS_01_0.IFO";
  task.subtitles = " -ifo \"" + ifo + "\" -sid 1";
  task.scaleWidth = 320;
  task.scaleHeight = 240;
  task.percentage = 100;

  auto options = deriveOptions(writeTaskLine(task), EncodeContext{}, ScriptDialect::posix());
  ASSERT_TRUE(options.ok()) << options.error();
  const std::vector<std::string> argv = run(options->Fichier_depart, options->Params);
  ASSERT_FALSE(argv.empty());
  EXPECT_EQ(argv[0], task.source + "_1.vob");
  EXPECT_EQ(valueAfter(argv, "-ifo"), ifo);
  EXPECT_EQ(valueAfter(argv, "-sid"), "1");
  EXPECT_EQ(valueAfter(argv, "-aid"), "128");
  EXPECT_EQ(valueAfter(argv, "-o"), partialOutputPath(task.destination));
  EXPECT_FALSE(test::fileExists(marker_));
}

}  // namespace
}  // namespace velmora
