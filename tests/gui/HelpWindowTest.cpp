// The help window of the real program, offscreen: opened by the main
// window's help button, its links, buttons and language list used for real;
// the help page written with screenshots grabbed from the live windows.

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/ShellIntegration.h"
#include "core/LangTexts.h"
#include "core/Version.h"
#include "dialogs/HelpScreenshots.h"
#include "dialogs/widgets/HelpWindow.h"
#include "media/widgets/FileInformationWindow.h"
#include "preview/widgets/PreviewWindow.h"
#include "tests/gui/ProgramFixture.h"

namespace velmora {
namespace {

// Drives the help window through its own controls and reads the results where a user would meet
// them: in the memo, in messages, in opened addresses, in files on disk and in the captions of
// other windows. A test begins with openHelp(), which starts the program, clicks the main window's
// help button and stores the window in help_. The lookups in(), clickIn() and memo() search help_,
// so they work only after that call. What would leave the program is caught by the fixture's
// dialogs_ and desktopTools_.
class HelpWindowTest : public test::ProgramFixture {
 protected:
  // A failed ASSERT in a helper returns from the helper alone, so the calling test would go on
  // with help_ null or hidden.
  void openHelp() {
    start();
    click("dxButton15");
    help_ = program_->helpWindow();
    ASSERT_TRUE(help_ && help_->isVisible());
  }
  template <typename Widget = QWidget>
  Widget* in(const char* name) {
    return findIn<Widget>(help_, name);
  }
  void clickIn(const char* name) { ProgramFixture::clickIn(help_, name); }
  QString memo() { return in<QPlainTextEdit>("Memo1")->toPlainText(); }

  HelpWindow* help_ = nullptr;
};

TEST_F(HelpWindowTest, OpensOverADisabledMainWindowWithTheReadme) {
  openHelp();
  EXPECT_TRUE(help_->isWindow());
  EXPECT_FALSE(window_->isEnabled());
  EXPECT_TRUE(help_->isEnabled());
  EXPECT_EQ(help_->size(), QSize(854, 605));
  EXPECT_EQ(help_->windowTitle(), "Help");
  const std::pair<const char*, QPoint> places[] = {
      {"Memo1", {16, 16}},       {"LabelURL2", {24, 236}},  {"LabelURL1", {264, 236}},
      {"LabelURL3", {24, 260}},  {"LabelURL6", {176, 260}}, {"LabelURL9", {312, 260}},
      {"LabelURL5", {24, 304}},  {"LabelURL4", {24, 330}},  {"dxButton4", {24, 372}},
      {"dxButton3", {312, 372}}, {"dxButton5", {80, 412}},  {"dxButton6", {80, 492}},
      {"dxButton15", {80, 552}}, {"dxButton1", {328, 552}}, {"ComboBox1", {312, 468}},
      {"Panel1", {488, 16}}};
  for (const auto& [name, place] : places) EXPECT_EQ(in(name)->pos(), place) << name;
  EXPECT_EQ(in("Panel1")->size(), QSize(345, 577));
  EXPECT_EQ(in("Memo1")->size(), QSize(457, 217));
  // Both checks are needed: a text could hold the version number in one place and still keep the
  // raw mark in another.
  EXPECT_TRUE(memo().contains(QString::fromStdString(versionNumber())));
  EXPECT_FALSE(memo().contains("##VERSION##"));
  EXPECT_EQ(in<QComboBox>("ComboBox1")->currentText(), "en");
  EXPECT_EQ(in<QToolButton>("LabelURL6")->text(), "Detailed help");

  clickIn("LabelURL9");
  EXPECT_NE(memo().indexOf("Velmora"), -1);
  const QString changelog = memo();
  // The second page is checked just for being different from the first, so its wording can change
  // without touching this test.
  clickIn("LabelURL3");
  EXPECT_NE(memo(), changelog);

  // The projects of the panel open their pages.
  clickIn("Thanks0");
  ASSERT_EQ(dialogs_.addresses.size(), 1u);
  // rfind with position 0 looks at the start of the string alone, so this is a prefix test; it
  // accepts "https" as well.
  EXPECT_EQ(dialogs_.addresses[0].rfind("http", 0), 0u);

  clickIn("dxButton1");
  EXPECT_FALSE(help_->isVisible());
  EXPECT_TRUE(window_->isEnabled());
}

TEST_F(HelpWindowTest, TheRightClickMenuAndTheDesktopLauncher) {
  openHelp();
  clickIn("dxButton4");
  ASSERT_FALSE(dialogs_.messages.empty());
  EXPECT_EQ(dialogs_.messages.back(), "Operation successfully done !");
  const std::string entry = test::readFile(ShellIntegration::applicationEntryPath());
  EXPECT_NE(entry.find("Encode with Velmora"), std::string::npos);
  EXPECT_NE(entry.find("Play with Velmora"), std::string::npos);

  clickIn("dxButton5");
  EXPECT_TRUE(test::fileExists(desktopTools_.desktopFolder() + "/Velmora.desktop"));
}

TEST_F(HelpWindowTest, TheGraphicsSwitchChangesEveryWindow) {
  openHelp();
  auto* information = program_->fileInformationWindow();
  // The starting state is read, not assumed: the test checks that one click inverts it and a
  // second click restores it.
  const bool before = model().InterfaceGraphique;
  const QString caption = in<QPushButton>("dxButton6")->text();
  clickIn("dxButton6");
  EXPECT_EQ(model().InterfaceGraphique, !before);
  EXPECT_NE(in<QPushButton>("dxButton6")->text(), caption);
  EXPECT_EQ(in("Image7")->isVisibleTo(help_), !before);
  // The file information window is not opened here, so isVisible() would be false whatever the
  // switch did. isVisibleTo() asks whether the control would show once its window does.
  EXPECT_EQ(information->control("Fond")->isVisibleTo(information), !before);
  EXPECT_EQ(find("Image1")->isVisibleTo(window_), !before);
  clickIn("dxButton6");
  EXPECT_EQ(model().InterfaceGraphique, before);
  EXPECT_EQ(in<QPushButton>("dxButton6")->text(), caption);
}

TEST_F(HelpWindowTest, ALanguageChosenInTheListReachesEveryWindow) {
  openHelp();
  auto* languages = in<QComboBox>("ComboBox1");
  const int french = languages->findText("fr");
  ASSERT_GE(french, 0);
  languages->setCurrentIndex(french);
  // Qt emits textActivated for a choice made by the user, not for setCurrentIndex(), so the test
  // emits the signal itself after moving the list to the French row.
  emit languages->textActivated("fr");
  EXPECT_EQ(model().Langue, "fr");
  EXPECT_EQ(help_->windowTitle(), "Aide");
  EXPECT_EQ(in<QPushButton>("dxButton1")->text(), "Fermer");
  EXPECT_EQ(program_->fileInformationWindow()->control<QPushButton>("dxButton5")->text(), "Fermer");
  EXPECT_EQ(Lang("Lang_SubtitleQuote").rfind("Le nom de ce fichier", 0), 0u);
}

TEST_F(HelpWindowTest, TheHelpPageShowsScreenshotsOfTheLiveWindows) {
  openHelp();
  // The device comes before the page is written, because the preview screenshot is compared below
  // with this device's picture, Fond_PocketPC.jpg.
  model().futureImage1Click();  // the Pocket PC
  // Taken before the screenshots, which rearrange the preview window, and compared again
  // afterwards.
  const PreviewControls preview = program_->preview().controls();
  clickIn("dxButton15");
  ASSERT_EQ(dialogs_.addresses.size(), 1u);
  const std::string page = dialogs_.addresses[0];
  EXPECT_EQ(page, program_->workDir() + "Help.htm");
  EXPECT_NE(test::readFile(page).find("<IMG border=2 src=1.bmp>"), std::string::npos);
  const std::pair<const char*, QSize> pictures[] = {
      {"0.bmp", {810, 578}},
      {"1.bmp", {369, 65}},
      {"4_1.bmp", {46, 41}},
      {"7.bmp", {FileInformationWindow::kWidth, FileInformationWindow::kHeight}},
      {"8_2.bmp", {272, 32}},
      {"8_6.bmp", {200, 32}},
      {"Form12.bmp", {850, 685}}};
  for (const auto& [name, size] : pictures) {
    const QImage picture(QString::fromStdString(program_->workDir() + name));
    // A missing or unreadable file gives a null image of size 0 x 0, so this also proves that the
    // picture was written.
    EXPECT_EQ(picture.size(), size) << name;
  }
  // The preview window was laid out in its resize role for its picture, on
  // the chosen device's picture, and put back as it was, closed. The picture
  // is kept for a reader to look at (build/test-output/help/Form12.png).
  const QImage still(QString::fromStdString(program_->workDir() + "Form12.bmp"));
  still.save(QString::fromStdString(test::outputDir("help") + "/Form12.png"));
  const QImage device(QString::fromStdString(program_->workDir() + "Fond_PocketPC.jpg"));
  ASSERT_FALSE(device.isNull());
  // A corner of the device's picture, as it is or under the darkened overlay.
  const QColor shown = still.pixelColor(59 + 10, 65 + 10);
  // The still is sampled at (69, 75) and the device's picture at (10, 10), so the picture must
  // start at (59, 65) in the preview.
  const QColor corner = device.pixelColor(10, 10);
  // The product is taken before the shift, giving 95/256 of the channel: 200 becomes 19000 >> 8 =
  // 74.
  const QColor darkened(corner.red() * 95 >> 8, corner.green() * 95 >> 8, corner.blue() * 95 >> 8);
  EXPECT_TRUE(shown == corner || shown == darkened) << shown.name().toStdString();
  EXPECT_EQ(program_->preview().controls(), preview);
  EXPECT_FALSE(program_->previewWindow()->isVisible());
  // The help window is in front again, over a disabled main window.
  EXPECT_TRUE(help_->isVisible());
  EXPECT_FALSE(window_->isEnabled());
}

}  // namespace
}  // namespace velmora
