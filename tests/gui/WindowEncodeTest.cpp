// An encode from the window, end to end: a generated clip chosen with the
// source browse button, "Encode Now" clicked, the real step runner and
// MEncoder run under the run lock and followed by the progress window, the
// log window's summary at the end, and the file the user asked for appears,
// checked with ffprobe and measured for sync.

#include <QLabel>
#include <QLineEdit>

#include "core/ScriptDialect.h"
#include "core/Text.h"
#include "dialogs/widgets/LogWindow.h"
#include "jobs/widgets/ProgressWindow.h"
#include "platform/RunLock.h"
#include "tests/gui/ProgramFixture.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/SyncSources.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// "codec_tag_string=DX50", "width=160" ... of the first video stream, and
// whether the file has sound, as ffprobe reads them.
std::string ffprobe(const std::string& path) {
  return test::shellOutput(
      "ffprobe -v error -show_entries stream=codec_type,codec_tag_string,width,height "
      "-of default=noprint_wrappers=1 " +
      ScriptDialect::posix().quote(path) + " 2>/dev/null");
}

class WindowEncodeTest : public test::ProgramFixture {};

TEST_F(WindowEncodeTest, EncodeNowMakesTheFileTheWindowProposed) {
  start();
  model().futureImage1Click();  // PDA
  const std::string dir = test::makeTempDir("films");
  const std::string source = dir + "/holiday.mpg";
  const test::sync::Source& marks = test::sync::marked::mpeg2ProgramStream();
  test::writeFile(source, test::readFile(marks.path));

  dialogs_.openFilesAnswers.push_back({source});
  click("Button1");
  ASSERT_TRUE(test::waitFor([&] {
    return !program_->selection().busy() && !find<QLineEdit>("Edit5")->text().isEmpty();
  }));
  EXPECT_EQ(find<QLineEdit>("Edit4")->text().toStdString(), source);
  const std::string output = dir + "/holiday_PocketPC.avi";
  EXPECT_EQ(find<QLineEdit>("Edit5")->text().toStdString(), output);
  EXPECT_TRUE(find("dxButton17")->isEnabled());

  click("dxButton1");
  // The run holds the lock the command line takes, and keeps the window
  // disabled while it goes on.
  EXPECT_TRUE(program_->runs().holdsLock());
  EXPECT_FALSE(RunLock::tryAcquire(program_->workDir(), "velmora-cli, process 1").ok());
  EXPECT_FALSE(window_->isEnabled());
  EXPECT_TRUE(program_->progressWindow()->isVisible());
  ASSERT_TRUE(
      test::waitFor([&] { return program_->logWindow()->isVisible(); }, std::chrono::seconds(90)))
      << "the run did not end";
  EXPECT_FALSE(program_->progressWindow()->isVisible());
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front();
  EXPECT_FALSE(program_->runs().holdsLock());
  EXPECT_TRUE(RunLock::tryAcquire(program_->workDir(), "velmora-cli, process 1").ok());
  EXPECT_EQ(program_->logWindow()->control<QLabel>("Label1")->text(), "1 tasks have been encoded");
  // Closing the log window gives the main window back.
  EXPECT_FALSE(window_->isEnabled());
  QTest::mouseClick(program_->logWindow()->control("dxButton5"), Qt::LeftButton);
  EXPECT_TRUE(window_->isEnabled());

  ASSERT_TRUE(test::fileExists(output));
  const std::string streams = ffprobe(output);
  EXPECT_NE(streams.find("codec_tag_string=DX50"), std::string::npos) << streams;
  EXPECT_NE(streams.find("width=160"), std::string::npos) << streams;
  EXPECT_NE(streams.find("height=120"), std::string::npos) << streams;
  EXPECT_NE(streams.find("codec_type=audio"), std::string::npos) << streams;
  test::sync::expectInSync(output, marks);
}

TEST_F(WindowEncodeTest, ARunOfAnotherProcessRefusesTheWindowsRun) {
  start();
  auto other = RunLock::tryAcquire(program_->workDir(), "velmora-cli, process 1");
  ASSERT_TRUE(other.ok());
  const std::string dir = test::makeTempDir("lists");
  test::writeFile(dir + "/a.mpg", "a source");  // opening the list says nothing of it
  test::writeFile(dir + "/one.vlm",
                  "a.mpg,/out/a.avi,12-22050-24- -Mono-5400-25.000-"
                  "DIVX-0-0-36- - - -0,320x240,6;0;0;0;0;0;0;0;0;0;0;0;-1;25.000"
                  "\r\n");
  dialogs_.openAnswer = dir + "/one.vlm";
  click("dxButton7");
  click("dxButton4");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_TRUE(RunLock::isBusy(dialogs_.messages[0])) << dialogs_.messages[0];
  EXPECT_TRUE(window_->isEnabled());
  EXPECT_EQ(model().ListBox1().size(), 1u);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The repair button: the file chosen in its dialog is copied by the real
// step runner and MEncoder into "<name>_resynched.avi", followed by the
// progress window to the log window; the main window stays usable meanwhile.
TEST_F(WindowEncodeTest, TheRepairButtonWritesTheResynchedCopy) {
  start();
  const std::string dir = test::makeTempDir("encoded");
  const std::string encoded = dir + "/clip.avi";
  test::writeFile(encoded, test::readFile(test::media::mpeg4AspAvi()));

  dialogs_.openAnswer = encoded;
  click("dxButton12");
  ASSERT_EQ(dialogs_.openDialogs.back().title, "Select a Velmora file");
  EXPECT_TRUE(program_->runs().holdsLock());
  EXPECT_TRUE(window_->isEnabled());
  EXPECT_TRUE(program_->progressWindow()->isVisible());
  ASSERT_TRUE(
      test::waitFor([&] { return program_->logWindow()->isVisible(); }, std::chrono::seconds(90)))
      << "the repair did not end";
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front();
  EXPECT_FALSE(program_->runs().holdsLock());
  const std::string streams = ffprobe(dir + "/clip_resynched.avi");
  EXPECT_NE(streams.find("codec_tag_string=XVID"), std::string::npos) << streams;
  EXPECT_NE(streams.find("codec_type=audio"), std::string::npos) << streams;
}

}  // namespace
}  // namespace velmora
