// The device chooser of the real program, offscreen: opened by itself at a
// first start and by the main window's device picture; its pictures, strip
// and check box found by object name, moved over and clicked for real.

#include <QCheckBox>
#include <QMouseEvent>
#include <QTest>

#include "app/SettingsStore.h"
#include "app/widgets/PictureButton.h"
#include "core/LangTexts.h"
#include "dialogs/widgets/DeviceChooserWindow.h"
#include "platform/SqliteStore.h"
#include "tests/gui/ProgramFixture.h"

namespace velmora {
namespace {

std::optional<int> storedWarning() {
  return SqliteStore::openUserStore()->readInt(kVelmoraKey, "SeenDeviceWarning");
}

class DeviceChooserWindowTest : public test::ProgramFixture {
 protected:
  DeviceChooserWindow* chooser() { return program_->deviceChooserWindow(); }
  template <typename Widget = QWidget>
  Widget* in(const char* name) {
    return findIn<Widget>(chooser(), name);
  }
  void clickIn(const char* name, QPoint at = {}) { ProgramFixture::clickIn(chooser(), name, at); }
  void moveOver(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
  }
  // Opens the chooser through the main window's device picture.
  void openThroughTheMainWindow() {
    click("dxButton14");  // the task-list panel folds away and shows the device picture
    ASSERT_TRUE(animationsEnd());
    click("futureImage11");
    ASSERT_TRUE(test::waitFor([this] { return chooser()->isVisible(); }));
    ASSERT_TRUE(
        test::waitFor([this] { return !in<PictureButton>("futureImage3")->picture().isNull(); }));
  }
};

TEST_F(DeviceChooserWindowTest, AtAFirstStartItOpensByItselfOverADisabledMainWindow) {
  deviceChooserAtStart_ = true;
  start();
  ASSERT_TRUE(test::waitFor([this] { return chooser()->isVisible(); }));
  EXPECT_TRUE(chooser()->isWindow());
  EXPECT_FALSE(window_->isEnabled());
  EXPECT_TRUE(chooser()->isEnabled());
  EXPECT_EQ(chooser()->size(), QSize(673, 163));
  // The pictures are read at the activation that follows the show.
  ASSERT_TRUE(
      test::waitFor([this] { return !in<PictureButton>("futureImage3")->picture().isNull(); }));
  EXPECT_TRUE(chooser()->windowTitle().startsWith("Select your target device :"));
  EXPECT_FALSE(in<QCheckBox>("dxCheckbox5")->isChecked());
  EXPECT_EQ(in("dxCheckbox5")->y(), 97);
  EXPECT_EQ(in("dxCheckbox5")->property("text").toString(), "Don't show this message again");
  EXPECT_FALSE(in("Panel2")->isVisible());
  for (const ChooserPicture& picture : DeviceChooserModel::kindPictures()) {
    auto* button = in<PictureButton>(picture.objectName);
    EXPECT_TRUE(button->isVisible()) << picture.objectName;
    EXPECT_EQ(button->geometry(), QRect(picture.left, 16, 60, 60)) << picture.objectName;
    EXPECT_FALSE(button->picture().isNull()) << picture.objectName;
    EXPECT_FALSE(button->pictureOver().isNull()) << picture.objectName;
  }

  moveOver(in("futureImage2"), {30, 30});
  EXPECT_EQ(chooser()->windowTitle(), "Select your target device : VGA (E800)");

  clickIn("futureImage17");
  EXPECT_EQ(model().Device(), "High Definition TV");
  EXPECT_EQ(SqliteStore::openUserStore()->readString(kVelmoraKey, "Device"), "High Definition TV");
  EXPECT_FALSE(chooser()->isVisible());
  EXPECT_TRUE(window_->isEnabled());
  // The box was not ticked: the chooser opens again at the next start.
  EXPECT_FALSE(storedWarning().has_value());
}

TEST_F(DeviceChooserWindowTest, TheArchosModelsScrollByMouseAndKeyboard) {
  start();
  openThroughTheMainWindow();
  EXPECT_TRUE(window_->isEnabled());  // not modal when opened through the picture
  EXPECT_TRUE(in<QCheckBox>("dxCheckbox5")->isChecked());

  clickIn("futureImage9");
  ASSERT_EQ(chooser()->size(), QSize(440, 306));
  EXPECT_EQ(in("Panel2")->geometry(), QRect(16, 16, 401, 217));
  EXPECT_TRUE(in("Panel2")->isVisible());
  EXPECT_FALSE(in("futureImage9")->isVisible());
  EXPECT_EQ(in("Panel1")->geometry(), QRect(-264, 0, 3600, 217));
  EXPECT_EQ(in("dxCheckbox5")->y(), 241);
  EXPECT_EQ(SqliteStore::openUserStore()->readString(kVelmoraKey, "Device"),
            "Archos AV100/AV300 series");
  EXPECT_FALSE(in<PictureButton>("futureImage20")->picture().isNull());

  moveOver(in("Panel1"), {700, 3});
  EXPECT_EQ(in("Panel1")->x(), -600);
  moveOver(in("futureImage6"), {20, 20});  // strip position 540
  EXPECT_EQ(in("Panel1")->x(), -(540 * 6 / 7));
  EXPECT_EQ(chooser()->windowTitle(), "Select your target device : Archos AV400/PMA400 series");

  // The last model, reached with the keyboard, comes into view.
  in("futureImage20")->setFocus(Qt::TabFocusReason);
  const QRect shown = in("futureImage20")->geometry().translated(in("Panel1")->pos());
  EXPECT_TRUE(in("Panel2")->rect().intersects(shown));

  moveOver(in("Panel1"), {700, 3});
  clickIn("futureImage6", {150, 100});
  EXPECT_EQ(model().Device(), "Archos AV400/PMA400 series");
  EXPECT_FALSE(chooser()->isVisible());
  EXPECT_EQ(storedWarning(), 1);
}

TEST_F(DeviceChooserWindowTest, UntickingAndClosingForgetsTheWarning) {
  start();
  const std::string device = model().Device();
  openThroughTheMainWindow();
  QTest::mouseClick(in("dxCheckbox5"), Qt::LeftButton, {}, QPoint(6, 10));
  EXPECT_FALSE(in<QCheckBox>("dxCheckbox5")->isChecked());
  chooser()->close();
  EXPECT_FALSE(chooser()->isVisible());
  EXPECT_FALSE(storedWarning().has_value());
  EXPECT_EQ(model().Device(), device);  // closing without a choice keeps it
}

}  // namespace
}  // namespace velmora
