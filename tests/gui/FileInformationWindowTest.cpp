// The file information window of the real program, offscreen: opened by the
// main window's button, its fields and verdict pictures found by object
// name, its buttons clicked for real.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/widgets/PictureButton.h"
#include "core/LangTexts.h"
#include "media/widgets/FileInformationWindow.h"
#include "tests/gui/ProgramFixture.h"

namespace velmora {
namespace {

// DX50 720x576 at 25 fps, MP3 stereo: too many pixels a second for an AV400.
EnumVid palSource() {
  EnumVid v;
  v.dsMediaVideoMajorType = "Video";
  v.dsMediaVideoFourCC = "DX50";
  v.dsMediaVideoComp = "DivX 5";
  v.dsMediaVideoWidth = "720";
  v.dsMediaVideoHeight = "576";
  v.dsMediaDuration = 3600;
  v.FPS = 25;
  v.dsMediaBitrate = 1200;
  v.dsMediaVideoAspect = 1.25;
  v.dsMediaAudioMajorType = "Audio";
  v.dsMediaAudioFormatTag = "MPEGLAYER3";
  v.dsMediaAudioBitrate = 128;
  v.dsMediaAudioVBR = false;
  v.dsMediaAudioChannels = "2";
  v.dsMediaAudioStreams = 1;
  v.dsMediaAudioHertz = "44100";
  return v;
}

class FileInformationWindowTest : public test::ProgramFixture {
 protected:
  // The main window's file-information button, pressed for a source and a device.
  void openFor(const std::string& device, const EnumVid& info, const std::string& source) {
    model().setDevice(device);
    {
      MainModel::Edit edit = model().edit();
      edit.VidInfo() = info;
      edit.settings().Edit1 = source;
      edit.controls().dxButton17.enabled = true;
    }
    click("dxButton17");
    info_ = program_->fileInformationWindow();
    ASSERT_TRUE(info_);
    ASSERT_TRUE(info_->isVisible());
    QCoreApplication::processEvents();  // the activation that follows the show
    ASSERT_EQ(field("Edit5"), QString::fromStdString(info.dsMediaVideoFourCC));
  }
  QString field(const char* name) { return findIn<QLineEdit>(info_, name)->text(); }
  PictureButton* picture(const char* name) { return findIn<PictureButton>(info_, name); }
  void clickIn(const char* name) { ProgramFixture::clickIn(info_, name); }

  FileInformationWindow* info_ = nullptr;
};

TEST_F(FileInformationWindowTest, OpensOverADisabledMainWindowAndShowsTheSource) {
  start();
  openFor("PDA", palSource(), "/films/pal.avi");
  EXPECT_TRUE(info_->isWindow());
  EXPECT_EQ(info_->parentWidget(), nullptr);
  EXPECT_FALSE(window_->isEnabled());
  EXPECT_TRUE(info_->isEnabled());
  EXPECT_TRUE(info_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(info_->size(), QSize(FileInformationWindow::kWidth, FileInformationWindow::kHeight));
  EXPECT_EQ(info_->windowTitle(), "File information");
  const std::pair<const char*, const char*> shown[] = {
      {"Edit2", "Video"},   {"Edit9", "DivX 5"},   {"Edit5", "DX50"},       {"Edit6", "720"},
      {"Edit7", "576"},     {"Edit4", "01:00:00"}, {"Edit12", "25.000"},    {"Edit16", "10368000"},
      {"Edit17", "1.2500"}, {"Edit10", "MP3"},     {"Edit15", "128 (CBR)"}, {"Edit13", "Stereo"},
      {"Edit8", "1"},       {"Edit11", "44100"},   {"Edit23", "Audio"}};
  for (const auto& [name, text] : shown) EXPECT_EQ(field(name), text) << name;
  EXPECT_FALSE(field("Edit3").isEmpty());  // the system's name
  // Captions from the language and the fixed ones of the judged fields.
  const std::pair<const char*, const char*> captions[] = {
      {"Label1", "Media Major Type :"}, {"Label12", "Framerate :"},
      {"Label16", "Pixels/second :"},   {"Label17", "Aspect Ratio :"},
      {"Label8", "Streams :"},          {"Label13", "DirectX version :"}};
  for (const auto& [name, text] : captions)
    EXPECT_EQ(info_->control<QLabel>(name)->text(), text) << name;
  // Not an Archos: no verdict at all.
  for (const char* name : {"Image6", "Image3", "Image9", "Image10", "futureImage1"})
    EXPECT_FALSE(picture(name)->isVisible()) << name;

  clickIn("dxButton5");
  EXPECT_FALSE(info_->isVisible());
  EXPECT_TRUE(window_->isEnabled());
}

TEST_F(FileInformationWindowTest, ArchosVerdictsShowTheirPicturesHintsAndMessages) {
  start();
  openFor("Archos AV400/PMA400 series", palSource(), "/films/pal.avi");
  PictureButton* pixels = picture("Image9");
  ASSERT_TRUE(pixels->isVisible());
  const QString rejected = QString::fromStdString(Lang("Lang_PPS") + " Archos");
  EXPECT_EQ(pixels->toolTip(), rejected);
  EXPECT_EQ(pixels->accessibleName(), rejected);
  EXPECT_FALSE(pixels->picture().isNull());
  EXPECT_FALSE(pixels->pictureOver().isNull());
  // Accepted and rejected verdicts look different.
  PictureButton* width = picture("Image4");
  ASSERT_TRUE(width->isVisible());
  EXPECT_EQ(width->toolTip().toStdString(), Lang("Lang_OK") + " Archos");
  EXPECT_NE(width->picture().toImage(), pixels->picture().toImage());

  dialogs_.messages.clear();
  clickIn("Image9");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(QString::fromStdString(dialogs_.messages[0]), rejected);

  // Each opening judges anew: another device, no verdicts.
  info_->close();
  EXPECT_TRUE(window_->isEnabled());
  openFor("PDA", palSource(), "/films/pal.avi");
  EXPECT_FALSE(picture("Image9")->isVisible());
}

TEST_F(FileInformationWindowTest, PlayingLeavesTheTopUntilThePlayerEnds) {
  start();
  // The player ends at once on a file that does not exist.
  openFor("PDA", palSource(), "/nonexistent/velmora-test.avi");
  clickIn("dxButton13");
  EXPECT_FALSE(info_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  ASSERT_TRUE(
      test::waitFor([this] { return info_->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }));
  EXPECT_TRUE(info_->isVisible());
}

}  // namespace
}  // namespace velmora
