// Nothing of the user's is lost from the window either, with the real step
// runner and MEncoder: Stop leaves no stub under the output's name and the
// log window says the run was stopped; the repair button asks before it
// replaces a file and never writes over the file it repairs.

#include <signal.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <cstdlib>

#include "core/ScriptDialect.h"
#include "dialogs/widgets/LogWindow.h"
#include "jobs/widgets/ProgressWindow.h"
#include "tests/gui/ProgramFixture.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/RunWatch.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

class WindowDataLossTest : public test::ProgramFixture {
 protected:
  // Chooses `source` with the source browse button, for the PDA.
  void choose(const std::string& source) {
    model().futureImage1Click();  // PDA
    dialogs_.openFilesAnswers.push_back({source});
    click("Button1");
    ASSERT_TRUE(test::waitFor([&] {
      return !program_->selection().busy() && !find<QLineEdit>("Edit5")->text().isEmpty();
    }));
  }

  std::string dir_ = test::makeTempDir("films");
};

TEST_F(WindowDataLossTest, StopLeavesNoFileUnderTheOutputsNameAndSaysStopped) {
  start();
  const std::string source = dir_ + "/holiday.mpg";
  ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=30 "
                         "-f lavfi -i sine=duration=30 -c:v mpeg2video -c:a mp2 " +
                         ScriptDialect::posix().quote(source))
                            .c_str()),
            0);
  ASSERT_NO_FATAL_FAILURE(choose(source));
  const std::string output = dir_ + "/holiday_PocketPC.avi";
  ASSERT_EQ(find<QLineEdit>("Edit5")->text().toStdString(), output);
  click("dxButton1");

  // Held once it has written part of the output, so Stop surely meets it
  // at work.
  pid_t encoder = 0;
  ASSERT_TRUE(test::waitFor(
      [&] {
        encoder = test::installedEncoderOfTheRun(program_->workDir());
        return encoder != 0 && test::writtenInto(dir_, "holiday_PocketPC.avi");
      },
      60s));
  ::kill(encoder, SIGSTOP);
  clickIn(program_->progressWindow(), "Button1");
  ASSERT_TRUE(test::waitFor([&] { return program_->logWindow()->isVisible(); }, 30s));
  EXPECT_EQ(program_->logWindow()->control<QLabel>("Label1")->text().toStdString(),
            "Stopped: 0 of 1 tasks encoded, 1 not done");
  EXPECT_FALSE(test::fileExists(output)) << "no stub under the output's name";
  EXPECT_FALSE(test::fileExists(output + ".velmora-part")) << "nor an unfinished file";
  EXPECT_TRUE(test::fileExists(program_->workDir() + "velmoraTaches.txt"))
      << "the task waits for the next run";
}

TEST_F(WindowDataLossTest, TheRepairAsksBeforeReplacingAFileAndNeverWritesOverItsSource) {
  start();
  const std::string encoded = dir_ + "/clip.avi";
  const std::string original = test::readFile(test::media::mpeg4AspAvi());
  test::writeFile(encoded, original);
  const std::string repaired = dir_ + "/clip_resynched.avi";
  dialogs_.openAnswer = encoded;

  // A link to the file itself: refused, whatever the user would answer.
  ASSERT_EQ(::symlink(encoded.c_str(), repaired.c_str()), 0);
  dialogs_.yes = true;
  click("dxButton12");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].find("is the source file itself"), std::string::npos)
      << dialogs_.messages[0];
  EXPECT_TRUE(dialogs_.questions.empty());
  EXPECT_FALSE(program_->runs().holdsLock()) << "nothing runs";
  ::unlink(repaired.c_str());

  // Another file under the copy's name: asked as for an encode; No keeps it.
  test::writeFile(repaired, "precious");
  dialogs_.yes = false;
  click("dxButton12");
  ASSERT_EQ(dialogs_.questions.size(), 1u);
  EXPECT_EQ(dialogs_.questions[0].rfind("The output file already exists.", 0), 0u)
      << dialogs_.questions[0];
  EXPECT_FALSE(program_->runs().holdsLock());
  EXPECT_EQ(test::readFile(repaired), "precious");

  // Yes replaces it with the checked copy.
  dialogs_.yes = true;
  click("dxButton12");
  ASSERT_TRUE(test::waitFor([&] { return program_->logWindow()->isVisible(); }, 90s))
      << "the repair did not end";
  EXPECT_EQ(program_->logWindow()->control<QLabel>("Label1")->text().toStdString(),
            "1 tasks have been encoded");
  const std::string streams = test::shellOutput(
      "ffprobe -v error -show_entries stream=codec_tag_string -of default=noprint_wrappers=1 " +
      ScriptDialect::posix().quote(repaired) + " 2>/dev/null");
  EXPECT_NE(streams.find("codec_tag_string=XVID"), std::string::npos) << streams;
  EXPECT_TRUE(test::readFile(encoded) == original);
}

}  // namespace
}  // namespace velmora
