// The preview window bound to its model, opened from the main window of the
// real program, with the real player (the offscreen display has nothing to
// draw into, so the player gets the null video output).

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include "tests/gui/PreviewFixture.h"
#include "tests/support/MediaFixtures.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

class PreviewWindowTest : public test::PreviewFixture {
 protected:
  void SetUp() override {
    if (!test::onPath("mplayer")) GTEST_SKIP() << "mplayer is not installed";
  }
};

bool contains(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

struct ModeCase {
  const char* button;  // of the main window
  const char* title;
  int height;
  std::vector<const char*> shown;
  std::vector<const char*> hidden;
};

TEST_F(PreviewWindowTest, EachModeOpensATopLevelWindowOverTheDeviceAndClosingEndsThePlayer) {
  ASSERT_FALSE(startWithSource(test::media::mpeg2ProgramStream()).empty());
  const std::vector<ModeCase> modes = {
      {"dxButton6",
       "Video dimensions",
       685,
       {"TrackBar1", "TrackBar2", "Label1", "Label2", "dxCheckbox1", "dxButton1", "dxButton3",
        "dxButton4", "futureImage2", "futureImage3", "futureImage4", "futureImage5", "Panel3"},
       {"dxButton2"}},
      {"dxButton11",
       "Video cutting",
       605,
       {"dxButton2", "dxButton3"},
       {"TrackBar1", "TrackBar2", "Label1", "Label2", "dxCheckbox1", "dxButton1", "dxButton4",
        "futureImage2", "Panel3"}},
  };
  for (const ModeCase& mode : modes) {
    SCOPED_TRACE(mode.button);
    click(mode.button);
    PreviewWindow& window = preview();
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.parentWidget(), nullptr) << "a window of its own, not the main window's";
    EXPECT_EQ(window.windowTitle().toStdString(), mode.title);
    EXPECT_EQ(window.height(), mode.height);
    EXPECT_FALSE(window_->isEnabled());
    for (const char* name : mode.shown) EXPECT_TRUE(previewControl(name)->isVisible()) << name;
    for (const char* name : mode.hidden) EXPECT_FALSE(previewControl(name)->isVisible()) << name;

    // The PDA's picture, its screen where the table puts it, the video panel
    // covering the screen.
    auto* device = previewControl<QLabel>("Image1");
    EXPECT_FALSE(device->pixmap().isNull());
    EXPECT_EQ(device->pos(), QPoint(59, 65));
    EXPECT_EQ(previewControl("Panel2")->geometry(), QRect(186, 103, 320, 240));
    EXPECT_TRUE(previewControl("Panel1")->testAttribute(Qt::WA_NativeWindow));

    Core& player = program_->previewPlayer();
    ASSERT_TRUE(test::waitFor([&] { return previewState().SeekBarSliderVisible; }))
        << "the player did not start";
    EXPECT_TRUE(previewControl("SeekBarSlider")->isVisible());
    EXPECT_TRUE(contains(player.commandLine(), "null"));
    EXPECT_FALSE(contains(player.commandLine(), "-wid"));

    const long long pid = player.processId();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(playerEnds());
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << "no player outlives the window";
    EXPECT_TRUE(test::waitFor([&] { return window_->isEnabled(); }));
  }
}

// The picture buttons are buttons to the keyboard and to a screen reader.
TEST_F(PreviewWindowTest, PictureButtonsTakeTheFocusAndHaveNames) {
  start();
  for (const char* name :
       {"futureImage1", "futureImage12", "futureImage6", "futureImage7", "futureImage8",
        "futureImage2", "futureImage3", "futureImage4", "futureImage5"}) {
    QWidget* button = previewControl(name);
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << name;
    EXPECT_FALSE(button->accessibleName().isEmpty()) << name;
  }
}

// The size controls go through the model: a held arrow repeats, a track
// bar moves the label, Apply writes the output size into the main window.
TEST_F(PreviewWindowTest, AHeldArrowCropsTheScreenAndApplyWritesTheSize) {
  ASSERT_FALSE(startWithSource(test::media::mpeg2ProgramStream()).empty());
  click("dxButton6");
  QWidget* visible = previewControl("Panel4");
  ASSERT_EQ(visible->width(), 320);

  // The clip (160 x 120) at its own size; then as wide as the screen.
  auto* bar = previewControl<QSlider>("TrackBar1");
  auto* label = previewControl<QLabel>("Label1");
  EXPECT_EQ(bar->value(), 80);
  EXPECT_EQ(label->text(), "160");
  EXPECT_EQ(previewControl("Panel1")->width(), 160);
  bar->setValue(160);
  EXPECT_EQ(previewState().TrackBar1.position, 160);
  EXPECT_EQ(label->text(), "320");
  EXPECT_EQ(previewControl("Panel1")->width(), 320);
  EXPECT_EQ(previewControl<QSlider>("TrackBar2")->value(), previewState().TrackBar2.position)
      << "the lock moves the other bar";

  // Activating the window stops a repeat: the press comes after it.
  ASSERT_TRUE(test::waitFor([&] { return preview().isForeground(); }));
  QWidget* narrow = previewControl("futureImage2");
  QTest::mousePress(narrow, Qt::LeftButton, {}, narrow->rect().center());
  // One step at the press, more at each tick of the repeat.
  EXPECT_EQ(visible->width(), 318);
  ASSERT_TRUE(test::waitFor([&] { return visible->width() <= 300; }));
  QTest::mouseRelease(narrow, Qt::LeftButton, {}, narrow->rect().center());
  const int narrowed = visible->width();
  test::waitFor([] { return false; }, 300ms);
  EXPECT_EQ(visible->width(), narrowed) << "the repeat goes on after the release";
  EXPECT_EQ(visible->geometry().left(), (320 - narrowed) / 2);
  const std::string shown = label->text().toStdString();
  ASSERT_NE(shown.find('/'), std::string::npos) << shown;

  clickInPreview("dxButton1");
  EXPECT_FALSE(preview().isVisible());
  const JobSettings& job = model().settings();
  EXPECT_EQ(job.VidL + "/" + std::to_string(job.Crop1), shown);
  EXPECT_EQ(model().controls().Label7.text, "Output dimensions : " + job.VidL + "x" + job.VidH);
  EXPECT_TRUE(playerEnds());
  EXPECT_TRUE(test::waitFor([&] { return window_->isEnabled(); }));
}

}  // namespace
}  // namespace velmora
