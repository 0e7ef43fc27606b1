/*
 * Drives the preview window's model without a window: the tests call the click, mouse and timer
 * handlers themselves, let a fake player report positions or end, and then read the controls, the
 * commands sent and the main model. The window opens in resize mode or in cut mode, and closing it
 * stops the player at once but frees the main window only on a later timer tick. Timers are plain
 * states that the tests tick by hand, except where the bridge runs them as real QTimers. Accepted
 * sizes and cuts are written back into the main model's settings.
 */
#include "preview/PreviewModel.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ModelBridge.h"
#include "core/DeviceProfiles.h"
#include "core/LangTexts.h"
#include "core/Text.h"
#include "platform/MemoryStore.h"
#include "preview/PreviewSizing.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/FakePreviewHost.h"
#include "tests/support/QtEvents.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using Strings = std::vector<std::string>;

class PreviewModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The texts are shared by the whole process, so a language set by an earlier test would
    // otherwise show up here.
    resetLangToEnglish();
    // The PDA has a screen of 320x240 and a scale of 1000, so in the tests that keep it screen
    // pixels and output pixels are the same number.
    main.setDevice("PDA");
    main.edit().settings().Edit1 = "/films/clip.mpg";
    setSource(720, 576);
    setScaleSize(320, 240);
  }

  void setSource(int width, int height) {
    main.edit().VidInfo().dsMediaVideoWidth = std::to_string(width);
    main.edit().VidInfo().dsMediaVideoHeight = std::to_string(height);
  }
  // Sets the size of the whole picture, including what the screen cuts off; the visible part is
  // kept apart, in VidL and VidH.
  void setScaleSize(int width, int height) {
    main.edit().settings().Crop1 = width;
    main.edit().settings().Crop2 = height;
  }
  const PreviewControls& c() const { return preview.controls(); }
  bool timerOn(PreviewTimer which) const { return preview.timer(which).running; }

  // Ticks `which` as its QTimer would; returns how many arrow steps it made.
  int arrowSteps(PreviewTimer which) {
    // The counter runs up during a whole hold and returns to 0 on release, so only the difference
    // gives one tick's share.
    const int before = preview.timerfois();
    preview.timerTick(which);
    return preview.timerfois() - before;
  }

  // The order of declaration matters: the preview is built from the main model, the player and the
  // hosts, so it comes last and is destroyed first. Its destructor still uses the player.
  MemoryStore store;
  test::FakeMainModelHost mainHost;
  test::FakeDialogs dialogs;
  MainModel main{store, mainHost, dialogs};
  test::FakePlayer player;
  test::FakePreviewHost host;
  PreviewModel preview{main, player, host, dialogs};
};

// ---- Device pictures ------------------------------------------------------

struct PictureCase {
  const char* device;
  int archosScreen;
  const char* picture;
  // Top comes before left here, while the Rect below holds left, top, width and height.
  int top, left;
  Rect screen;
  // Screen pixels per 1000 output pixels, across and down, rounded down. For an output of 720x544
  // on a screen of 512x384 they are 512000 / 720 = 711 and 384000 / 544 = 705.
  int coeff1, coeff2;
};

class DevicePictureTable : public ::testing::TestWithParam<PictureCase> {};

TEST_P(DevicePictureTable, FirstMatchingRowGivesPictureScreenAndScale) {
  const PictureCase& p = GetParam();
  // The scale depends on the output size, so the row is checked at the largest size the device
  // allows in that class.
  const PictureSize largest = maximumSize(p.device, p.archosScreen);
  const DevicePicture d = devicePicture(p.device, p.archosScreen, largest.width, largest.height);
  EXPECT_EQ(d.picture, p.picture);
  EXPECT_EQ(d.pictureTop, p.top);
  EXPECT_EQ(d.pictureLeft, p.left);
  EXPECT_EQ(d.screen, p.screen);
  EXPECT_EQ(d.coeff1, p.coeff1);
  EXPECT_EQ(d.coeff2, p.coeff2);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DevicePictureTable,
    ::testing::Values(
        PictureCase{"PC", 0, "Fond_PC.jpg", -24, 8, {94, 36, 512, 384}, 1000, 1000},
        // The very-high class of these players shows the PC screen, scaled
        // to the class's largest output (720x544).
        PictureCase{
            "Archos AV500/Gmini500 series", 2, "Fond_PC.jpg", -24, 8, {94, 36, 512, 384}, 711, 705},
        PictureCase{"Archos 604 series", 2, "Fond_PC.jpg", -24, 8, {94, 36, 512, 384}, 711, 705},
        PictureCase{"Archos AV500/Gmini500 series",
                    0,
                    "Fond_AV500.jpg",
                    0,
                    0,
                    {54, 106, 480, 272},
                    1000,
                    1000},
        // Not on the PC list: its own picture in every class.
        PictureCase{"Archos AV400/PMA400 series",
                    2,
                    "Fond_AV400.jpg",
                    48,
                    72,
                    {139, 102, 320, 240},
                    444,
                    441},
        PictureCase{"HomeCinema", 0, "Fond_HomeCinema.jpg", 1, 51, {89, 44, 512, 320}, 1000, 1000},
        PictureCase{
            "High Definition TV", 0, "Fond_HomeCinema.jpg", 1, 51, {89, 44, 512, 320}, 474, 444},
        PictureCase{
            "Archos AV700 series", 0, "Fond_AV700.jpg", 24, 0, {117, 78, 480, 272}, 1000, 1162},
        PictureCase{
            "Archos 404 series", 0, "Fond_404.jpg", 32, 132, {162, 65, 320, 240}, 1000, 1000},
        PictureCase{
            "Archos 504 series", 0, "Fond_504_604.jpg", 16, 20, {66, 54, 480, 272}, 1000, 1000},
        PictureCase{"Archos AV100/AV300 series",
                    1,
                    "Fond_AV300.jpg",
                    49,
                    99,
                    {164, 102, 320, 240},
                    625,
                    625},
        PictureCase{
            "Archos Gmini400", 0, "Fond_Gmini400.jpg", 32, 56, {242, 108, 220, 176}, 1000, 1000},
        PictureCase{"PDA", 0, "Fond_PocketPC.jpg", 65, 59, {186, 103, 320, 240}, 1000, 1000},
        PictureCase{
            "Smartphone", 0, "Fond_Smartphone.jpg", 65, 59, {283, 113, 220, 176}, 1000, 1000},
        PictureCase{
            "iRiver PMP100", 0, "Fond_iRiver.jpg", 38, 48, {210, 111, 320, 240}, 1000, 1000},
        PictureCase{
            "Palm Tungsten", 0, "Fond_Tungsten.jpg", 49, 75, {204, 120, 320, 213}, 666, 665},
        PictureCase{"VGA (e800)", 0, "Fond_PDA_VGA.jpg", 57, 59, {215, 108, 320, 240}, 500, 500},
        // A stored former name finds its successor's picture.
        PictureCase{"PDA-VGA", 0, "Fond_PDA_VGA.jpg", 57, 59, {215, 108, 320, 240}, 500, 500},
        // The generic picture: fixed scales for three players, else the formula.
        PictureCase{
            "Archos JBMM10/20 series", 0, "EcranPDA.jpg", 56, 96, {210, 111, 320, 240}, 909, 833},
        PictureCase{
            "Gemsoc Media Jukebox", 0, "EcranPDA.jpg", 56, 96, {210, 111, 320, 240}, 909, 1000},
        PictureCase{"iRiver H340", 0, "EcranPDA.jpg", 56, 96, {210, 111, 320, 240}, 1454, 1363},
        PictureCase{
            "Archos AV100 series", 0, "EcranPDA.jpg", 56, 96, {210, 111, 320, 240}, 1000, 1000}));

// The pictures drawn for the preview carry their screen where the video
// panel goes: every row's screen, taken relative to its picture, must be the
// drawn screen, or the video would play beside it.
TEST(DevicePicturePlacement, EveryScreenFallsOnTheScreenDrawnInItsPicture) {
  const std::string list = test::readFile(std::string(VELMORA_SOURCE_DIR) + "/data/pictures.txt");
  ASSERT_FALSE(list.empty());
  // Returns the screen rectangle noted for a picture file, relative to that picture. The file name
  // is the second word of a line and the fifth holds "screen=" with four numbers; an entry without
  // exactly four counts as not drawn.
  const auto drawnScreen = [&](const std::string& file) -> std::optional<Rect> {
    for (const std::string& line : split(list, '\n')) {
      const Strings words = split(line, ' ');
      if (words.size() < 5 || words[1] != file || !startsWith(words[4], "screen=")) continue;
      const Strings n = split(words[4].substr(7), ',');
      if (n.size() != 4) return std::nullopt;
      return Rect{std::stoi(n[0]), std::stoi(n[1]), std::stoi(n[2]), std::stoi(n[3])};
    }
    return std::nullopt;
  };
  for (const DeviceProfile& profile : allDeviceProfiles()) {
    for (int archosScreen : {0, 1, 2}) {
      const DevicePicture d = devicePicture(profile.name, archosScreen, 320, 240);
      const std::optional<Rect> drawn = drawnScreen(d.picture);
      // Stops the test here, because the next check reads the optional and may only do so when it
      // holds a value.
      ASSERT_TRUE(drawn) << d.picture << " is not drawn with its screen";
      // The PDA's screen lies at 186, 103 and its picture at 59, 65, so the drawn screen must
      // start at 127, 38.
      EXPECT_EQ(*drawn, (Rect{d.screen.left - d.pictureLeft, d.screen.top - d.pictureTop,
                              d.screen.width, d.screen.height}))
          << profile.name << " in class " << archosScreen;
    }
  }
}

// Each channel is scaled on its own and rounded down, so nothing carries into its neighbour, and
// the top byte is left out of the sum.
TEST(DevicePictureDarkening, EveryColourChannelDropsToThirtySevenPercentAndAlphaStays) {
  std::vector<std::uint32_t> pixels = {0xFFFFFFFFu, 0x80102030u, 0x00000000u};
  darkenPixels(pixels);
  EXPECT_EQ(pixels[0], 0xFF5E5E5Eu);  // 255 x 95 / 256 = 94
  EXPECT_EQ(pixels[1], 0x80050B11u);  // 16, 32, 48 -> 5, 11, 17
  EXPECT_EQ(pixels[2], 0x00000000u);
}

// ---- Opening --------------------------------------------------------------

TEST_F(PreviewModelTest, ResizeModeOpensOnTheDevicePictureAndPlaysTheSource) {
  preview.dxButton6Click();
  EXPECT_TRUE(c().Visible);
  // The main window is locked while the preview is open and is given back only after closing.
  EXPECT_EQ(host.mainWindowEnabled, false);
  EXPECT_EQ(c().Caption, "Video dimensions");
  EXPECT_TRUE(c().dxButton4.visible);
  EXPECT_TRUE(c().dxButton1.visible);
  EXPECT_TRUE(c().TrackBar1.visible && c().futureImage2.visible && c().dxCheckbox1Visible);
  EXPECT_FALSE(c().dxButton2.visible);
  EXPECT_EQ(c().SeekBarFrameTop, 559);
  EXPECT_EQ(c().futureImage7.top, 561);
  EXPECT_EQ(c().Label8.top, 560);
  EXPECT_EQ(c().dxButton3.top, 600);
  EXPECT_EQ(c().Height, 685);
  EXPECT_EQ(c().Label8.text, "00:00:00");
  EXPECT_EQ(c().Image1.picture, "Fond_PocketPC.jpg");
  // Panel2 is the device's screen in window coordinates. Panel4 is the visible part measured
  // inside it, so an uncropped picture starts at 0, 0.
  EXPECT_EQ(c().Panel2, (Rect{186, 103, 320, 240}));
  EXPECT_EQ(c().Panel4, (Rect{0, 0, 320, 240}));
  EXPECT_EQ(c().Image11.picture, "Fond_PocketPC.jpg");
  EXPECT_TRUE(c().Image11.darkened);
  ASSERT_EQ(player.starts, (std::vector<Strings>{{"/films/clip.mpg"}}));
  EXPECT_TRUE(timerOn(PreviewTimer::SeekTimer)) << "a started player is polled";
  EXPECT_TRUE(c().SeekBarSliderVisible);
}

TEST_F(PreviewModelTest, CutModeShowsOnlyTheMarkButtonAndSitsHigherExceptForThePc) {
  preview.dxButton11Click();
  EXPECT_EQ(c().Caption, "Video cutting");
  EXPECT_FALSE(c().dxButton4.visible);
  EXPECT_FALSE(c().dxButton1.visible || c().TrackBar1.visible || c().TrackBar2.visible ||
               c().Label1.visible || c().futureImage5.visible || c().Panel3Visible ||
               c().dxCheckbox1Visible);
  EXPECT_TRUE(c().dxButton2.visible);
  EXPECT_EQ(c().dxButton2.caption, "Mark as beginning");
  EXPECT_EQ(c().dxButton2.hint, "Don't include video that is before this mark");
  // The whole lower row moves up by 80 pixels against resize mode, 559 to 479, and the window's
  // height shrinks by the same 80.
  EXPECT_EQ(c().SeekBarFrameTop, 479);
  EXPECT_EQ(c().futureImage1.top, 481);
  EXPECT_EQ(c().Label8.top, 480);
  EXPECT_EQ(c().dxButton2.top, 520);
  EXPECT_EQ(c().Height, 605);

  preview.dxButton3Click();
  main.setDevice("PC");
  preview.dxButton11Click();
  EXPECT_EQ(c().SeekBarFrameTop, 559);
  EXPECT_EQ(c().Height, 685);
}

TEST_F(PreviewModelTest, AnEmptySourceIsRefusedAndNothingOpens) {
  main.edit().settings().Edit1.clear();
  preview.dxButton11Click();
  EXPECT_EQ(dialogs.messages, Strings{"A needed field is empty !"});
  EXPECT_FALSE(c().Visible);
  // The value is unset, not false: the host was never asked to lock the main window, so there is
  // nothing to undo.
  EXPECT_FALSE(host.mainWindowEnabled.has_value());
  EXPECT_TRUE(player.starts.empty());
}

TEST_F(PreviewModelTest, ATitleSetPlaysEveryPartUnderItsNameOnDiskInResizeModeOnly) {
  const std::string dir = test::makeTempDir("dvd");
  // The files must exist, because the parts are looked up on disk for the spelling of their names.
  for (const char* part : {"VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_3.VOB"})
    test::writeFile(dir + "/" + part, "");
  {
    MainModel::Edit edit = main.edit();
    JobSettings& s = edit.settings();
    s.Edit1 = dir + "/VTS_01_1.VOB";
    s.modeDVD = true;
    s.fich_vob = dir + "/VTS_01";
    s.nbVobs = 3;
  }

  preview.dxButton6Click();
  ASSERT_EQ(player.starts.size(), 1u);
  EXPECT_EQ(player.starts[0],
            (Strings{dir + "/VTS_01_1.VOB", dir + "/VTS_01_2.VOB", dir + "/VTS_01_3.VOB"}));

  // A player that died is restarted on the same parts.
  player.end();
  // The poll finds no running player and starts one again with the list of the last opening.
  preview.timerTick(PreviewTimer::SeekTimer);
  ASSERT_EQ(player.starts.size(), 2u);
  EXPECT_EQ(player.starts[1].size(), 3u);

  preview.dxButton3Click();
  // The old player has to end first, or the next opening would put off its start until it did.
  player.end();
  preview.dxButton11Click();
  EXPECT_EQ(player.starts.back(), Strings{dir + "/VTS_01_1.VOB"});
}

TEST_F(PreviewModelTest, ReopeningWhileThePreviousPlayerStillEndsStartsOnceItHasEnded) {
  preview.dxButton6Click();
  const int stopsAtOpening = player.forceStops;
  preview.dxButton3Click();
  EXPECT_EQ(player.forceStops, stopsAtOpening + 1);
  ASSERT_TRUE(player.running) << "the fake ends only when told, as a quitting player does";
  // Lets the closing finish, which gives the main window back, while the old player is still
  // running.
  preview.timerTick(PreviewTimer::CloseTimer);

  main.edit().settings().Edit1 = "/films/other.mpg";
  preview.dxButton6Click();
  EXPECT_EQ(player.forceStops, stopsAtOpening + 2);
  // Opening asks the old player to stop once more and keeps the new start waiting; the report that
  // the old one has ended sets it off. Starting at once would leave two players running.
  EXPECT_EQ(player.starts.size(), 1u) << "no start while the old player runs";
  player.end();
  ASSERT_EQ(player.starts.size(), 2u);
  EXPECT_EQ(player.starts[1], Strings{"/films/other.mpg"});
}

// ---- Track bars, lock and labels -------------------------------------------

struct MaximaCase {
  PreviewMode mode;
  int width, height;
  int m1, m2;
};

// One step of a bar is two output pixels, so a 720x576 source reaches its own size at 360 and 288.
// A source of 160x120 is smaller than the device and gets raised maxima in its own 4:3 shape: 266
// and 200 in resize mode, and 200 and 150 in cut mode.
TEST_F(PreviewModelTest, TrackBarMaximaReachPastTheDeviceSizeKeepingTheSourceShape) {
  for (const MaximaCase& m : {MaximaCase{PreviewMode::Resize, 720, 576, 360, 288},
                              MaximaCase{PreviewMode::Resize, 160, 120, 266, 200},
                              MaximaCase{PreviewMode::Cut, 160, 120, 200, 150}}) {
    setSource(m.width, m.height);
    m.mode == PreviewMode::Resize ? preview.dxButton6Click() : preview.dxButton11Click();
    EXPECT_EQ(c().TrackBar1.max, m.m1) << m.width << "x" << m.height;
    EXPECT_EQ(c().TrackBar2.max, m.m2) << m.width << "x" << m.height;
    // Closes the window so that the next row opens it afresh and computes its own maxima.
    preview.dxButton3Click();
  }
  EXPECT_EQ(trackBarMaxima(160, 120, 320, 240, 160).width, 266);
}

TEST_F(PreviewModelTest, AnUnknownSourceSizeCountsAsTheDeviceSize) {
  // A zero and an empty text both count as unknown. The device's 320x240 has the same shape as the
  // 160x120 source above, hence the same maxima.
  main.edit().VidInfo().dsMediaVideoWidth = "0";
  main.edit().VidInfo().dsMediaVideoHeight = "";
  preview.dxButton6Click();
  // As for a 320x240 source: raised on both sides, the width last.
  EXPECT_EQ(c().TrackBar1.max, 266);
  EXPECT_EQ(c().TrackBar2.max, 200);
}

TEST_F(PreviewModelTest, OpeningSetsTheBarsFromTheScaleSizeAndLocksTheirRatio) {
  preview.dxButton6Click();
  EXPECT_EQ(c().TrackBar1.position, 160);
  EXPECT_EQ(c().TrackBar2.position, 120);
  EXPECT_TRUE(c().dxCheckbox1);
  // The locked ratio is kept as a whole number, width position times 16000 over height position:
  // 160 x 16000 / 120 = 21333.
  EXPECT_EQ(preview.Coefficient(), 21333);
  EXPECT_EQ(c().Label1.text, "320");
  EXPECT_EQ(c().Label2.text, "240");
  EXPECT_EQ(c().Panel1, (Rect{0, 0, 320, 240}));

  // Locked: the height follows at the opening ratio, within one step.
  preview.setTrackBarPosition(1, 200);
  // The height follows as 200 x 16000 / 21333 = 150. In the other direction, a height of 100 gives
  // 100 x 21333 / 16000 = 133.
  EXPECT_EQ(c().TrackBar2.position, 150);
  preview.setTrackBarPosition(1, 201);
  EXPECT_EQ(c().TrackBar2.position, 150) << "a difference of one is left alone";
  preview.setTrackBarPosition(2, 100);
  EXPECT_EQ(c().TrackBar1.position, 133);

  preview.dxCheckbox1Click(false);
  // Unlocked, the other bar keeps the 100 it was last given.
  preview.setTrackBarPosition(1, 300);
  EXPECT_EQ(c().TrackBar2.position, 100);
  preview.setTrackBarPosition(1, 5000);
  EXPECT_EQ(c().TrackBar1.position, 360) << "kept within the maximum";
}

TEST_F(PreviewModelTest, ALargerPictureShowsVisibleOverWholeAndApplyReadsBothBack) {
  preview.dxButton6Click();
  preview.dxCheckbox1Click(false);
  // Position 200 stands for a width of 400, of which the screen shows 320; the label gives the
  // visible width before the whole one.
  preview.setTrackBarPosition(1, 200);
  EXPECT_EQ(c().Label1.text, "320/400");
  // The video panel grows past the screen, centred; the overlay covers it.
  EXPECT_EQ(c().Panel1.width, 400);
  // Half of the surplus goes to each side: (320 - 400) / 2 = -40. The overlay starts at the same
  // place in window coordinates, 186 - 40 = 146.
  EXPECT_EQ(c().Panel1.left, -40);
  EXPECT_EQ(c().Panel3, (Rect{146, 103, 400, 240}));
  // The darkened picture lies inside the overlay, so the overlay's own position is taken off.
  // Otherwise it would not line up with the device picture below.
  EXPECT_EQ(c().Image11.left, 59 - 146);
  EXPECT_EQ(c().Image11.top, 65 - 103);

  preview.dxButton1Click();
  // VidL and VidH take the visible size as text, Crop1 and Crop2 the whole size as numbers. They
  // are equal when the picture fits, as with the 300 further down.
  EXPECT_EQ(main.settings().VidL, "320");
  EXPECT_EQ(main.settings().Crop1, 400);
  EXPECT_EQ(main.settings().VidH, "240");
  EXPECT_EQ(main.settings().Crop2, 240);
  EXPECT_EQ(main.controls().Label7.text, "Output dimensions : 320x240");
  EXPECT_FALSE(c().Visible);

  preview.dxButton6Click();
  preview.dxCheckbox1Click(false);
  preview.setTrackBarPosition(1, 150);
  EXPECT_EQ(c().Label1.text, "300");
  preview.dxButton1Click();
  EXPECT_EQ(main.settings().VidL, "300");
  EXPECT_EQ(main.settings().Crop1, 300);
}

TEST_F(PreviewModelTest, TheVisiblePartIsRoundedDownToAnEvenSizeOnAScaledScreen) {
  // 1454 screen pixels per 1000 output pixels: 316 pixels show 217.5.
  main.setDevice("iRiver H340");
  preview.dxButton6Click();
  preview.dxCheckbox1Click(false);
  preview.setTrackBarPosition(1, 150);
  // The 300 output pixels need more than the 320 on the screen, which show 320 x 1000 / 1454 = 220
  // of them.
  EXPECT_EQ(c().Label1.text, "220/300");
  // Each press and release takes one pixel off either side, so two of them bring the width from
  // 320 to 316.
  preview.arrowMouseDown(Arrow::futureImage2);
  preview.arrowMouseUp(Arrow::futureImage2);
  preview.arrowMouseDown(Arrow::futureImage2);
  preview.arrowMouseUp(Arrow::futureImage2);
  EXPECT_EQ(c().Panel4.width, 316);
  EXPECT_EQ(c().Label1.text, "216/300") << "the whole size does not change with the crop";
}

TEST_F(PreviewModelTest, MaximizeFillsTheScreenOneWayAndCropsTheOther) {
  setSource(720, 400);
  setScaleSize(320, 178);
  preview.dxButton6Click();
  // The positions are half of 320 and 178, so the ratio is built from 160 and 89. The width
  // expected below depends on it, hence the hard stop.
  ASSERT_EQ(preview.Coefficient(), 160 * 16000 / 89);
  // The wide source fills the height: position 120 is 240 pixels, and the width follows as 120 x
  // 28764 / 16000 = 215, or 430 pixels, of which 320 stay visible. The upright source below fills
  // the width, and its height of 480 is cropped to 240.
  preview.dxButton4Click();
  EXPECT_EQ(c().TrackBar2.position, 120);
  EXPECT_EQ(c().TrackBar1.position, 215);
  EXPECT_EQ(c().Label1.text, "320/430");
  EXPECT_EQ(c().Label2.text, "240");
  preview.dxButton3Click();

  setSource(400, 600);
  setScaleSize(160, 240);
  preview.dxButton6Click();
  preview.dxButton4Click();
  EXPECT_EQ(c().TrackBar1.position, 160);
  EXPECT_EQ(c().Label1.text, "320");
  EXPECT_EQ(c().Label2.text, "240/480");
}

// ---- Arrows ---------------------------------------------------------------

TEST_F(PreviewModelTest, AnArrowStepsAtOnceThenFasterTheLongerItIsHeld) {
  preview.dxButton6Click();
  preview.arrowMouseDown(Arrow::futureImage2);
  // A step takes one pixel from both sides, so the visible part moves right by one and loses two
  // in width. The picture inside it moves back by one to stand still on the screen.
  EXPECT_EQ(c().Panel4, (Rect{1, 0, 318, 240}));
  EXPECT_EQ(c().Panel1.left, -1) << "the picture stays where it was";
  EXPECT_EQ(c().Label1.text, "318/320");
  EXPECT_TRUE(timerOn(PreviewTimer::Timer1));

  std::vector<int> steps;
  for (int tick = 0; tick < 11; ++tick) steps.push_back(arrowSteps(PreviewTimer::Timer1));
  // The steps add up to 47, and the press itself made one more. At two pixels each the width ends
  // at 320 - 96 = 224.
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 4, 5, 5, 5, 6, 6, 6}));
  EXPECT_EQ(c().Panel4.width, 320 - 2 * (1 + 47));

  preview.arrowMouseUp(Arrow::futureImage2);
  EXPECT_FALSE(timerOn(PreviewTimer::Timer1));
  EXPECT_EQ(preview.timerfois(), 0);
}

TEST_F(PreviewModelTest, ArrowsStopAtTheirLimitsAndActivatingTheWindowStopsTheirRepeat) {
  preview.dxButton6Click();
  preview.arrowMouseDown(Arrow::futureImage3);  // already as wide as the screen
  EXPECT_EQ(c().Panel4.width, 320);
  preview.arrowMouseUp(Arrow::futureImage3);

  preview.arrowMouseDown(Arrow::futureImage4);
  // Sixty ticks are more than the way down needs, so the height rests at its lower limit of 8,
  // centred at (240 - 8) / 2 = 116.
  for (int tick = 0; tick < 60; ++tick) preview.timerTick(PreviewTimer::Timer3);
  EXPECT_EQ(c().Panel4.height, 8);
  EXPECT_EQ(c().Panel4.top, 116);
  EXPECT_EQ(c().Label2.text, "8/240");
  // No release has come for this arrow. Activating the window ends the repeat all the same, or the
  // picture would go on shrinking with no button held.
  preview.FormActivate();
  EXPECT_FALSE(timerOn(PreviewTimer::Timer3));
  EXPECT_EQ(preview.timerfois(), 0);

  preview.arrowMouseDown(Arrow::futureImage5);
  EXPECT_EQ(c().Panel4.height, 10);
  EXPECT_EQ(c().Panel4.top, 115);
}

// ---- Cut marks ------------------------------------------------------------

TEST_F(PreviewModelTest, TwoMarksCutFromTheFirstToTheSecondPosition) {
  preview.dxButton11Click();
  // The two answers serve different ends: the position in seconds becomes the mark, and the
  // percentage places the band on the seek track.
  player.reportPosition(30);
  player.reportPercent(25);
  preview.dxButton2Click();
  EXPECT_EQ(preview.Selection1(), 30);
  EXPECT_EQ(c().dxButton2.caption, "Mark as end");
  EXPECT_EQ(c().dxButton2.hint, "Don't include video that is after this mark");
  // A quarter of the 600 pixel track is 150. At 60 percent the band reaches 360, so its width is
  // the difference of the two.
  EXPECT_EQ(c().Panel5Left, 150);
  EXPECT_EQ(c().Panel5Width, 0);
  player.reportPercent(60);
  EXPECT_EQ(c().Panel5Width, 360 - 150) << "the band grows with the playback";

  player.reportPosition(95);
  preview.dxButton2Click();
  // Coup1 is the start and Coup2 the length, not the end: 95 - 30 = 65 seconds.
  EXPECT_EQ(main.settings().Coup1, "30");
  EXPECT_EQ(main.settings().Coup2, "65");
  EXPECT_EQ(main.controls().Label14.text, "Duration : 00:01:05");
  EXPECT_FALSE(c().Visible);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PreviewModelTest, AnEndMarkAtOrBeforeTheStartKeepsTheOldCutAndSaysSo) {
  main.edit().settings().Coup1 = "5";
  main.edit().settings().Coup2 = "10";
  // An end on the start itself would leave a cut of no length, and one at 12 a negative one. Both
  // are refused, yet the window still closes.
  for (int end : {40, 12}) {
    preview.dxButton11Click();
    player.reportPosition(40);
    preview.dxButton2Click();
    player.reportPosition(end);
    preview.dxButton2Click();
    EXPECT_FALSE(c().Visible);
    EXPECT_EQ(main.settings().Coup1, "5");
    EXPECT_EQ(main.settings().Coup2, "10");
    EXPECT_EQ(dialogs.messages.back(),
              "The selection was not saved :\rThe begining of the selection is placed after the "
              "end of the selection.");
  }
  // The next opening waits for a start mark again.
  preview.dxButton11Click();
  EXPECT_EQ(c().dxButton2.caption, "Mark as beginning");
}

TEST_F(PreviewModelTest, CancelRemovesTheCutOnlyInCutMode) {
  main.edit().VidInfo().dsMediaDuration = 125;
  main.edit().settings().Coup1 = "5";
  main.edit().settings().Coup2 = "10";
  preview.dxButton6Click();
  preview.dxButton3Click();
  EXPECT_EQ(main.settings().Coup1, "5");

  preview.dxButton11Click();
  preview.dxButton3Click();
  // A single space, not an empty text, is stored for no cut, and the label returns to the full 125
  // seconds of the media.
  EXPECT_EQ(main.settings().Coup1, " ");
  EXPECT_EQ(main.settings().Coup2, " ");
  EXPECT_EQ(main.controls().Label14.text, "Duration : 00:02:05");
  EXPECT_FALSE(c().Visible);
}

// ---- Seek bar and playback ---------------------------------------------------

TEST_F(PreviewModelTest, APressOnTheSeekTrackSeeksToThatPercentEvenBelowZero) {
  preview.dxButton6Click();
  struct Press {
    int trackWidth, x;
    const char* command;
  };
  // The percentage is not held to 0 to 100: the right end of a 600 pixel track gives 101 and the
  // left end of a 300 pixel one gives -1. The 1 at the end makes the player read the number as a
  // percentage of the film.
  for (const Press& p : {Press{600, 300, "seek 50 1"}, Press{600, 0, "seek 0 1"},
                         Press{600, 600, "seek 101 1"}, Press{300, 0, "seek -1 1"}}) {
    preview.setSeekTrackWidth(p.trackWidth);
    // Empties the list, so that only the commands of the coming press are compared. Both positions
    // are asked for straight after the seek, without waiting for the next poll.
    player.takeCommands();
    preview.SeekBarFrameMouseDown(p.x);
    EXPECT_EQ(player.takeCommands(), (Strings{p.command, "pausing_keep_force get_percent_pos",
                                              "pausing_keep_force get_time_pos"}))
        << p.trackWidth << " " << p.x;
  }
  player.end();
  preview.SeekBarFrameMouseDown(300);
  EXPECT_TRUE(player.takeCommands().empty()) << "no slider, no seek";
}

TEST_F(PreviewModelTest, DraggingTheSliderStaysOnTheTrackAndSeeksOnRelease) {
  preview.dxButton6Click();
  player.reportPercent(50);
  // The slider's left edge runs from 0 to 588, so half of the film puts it at 294.
  EXPECT_EQ(c().SeekBarSliderLeft, 294);
  preview.SeekBarSliderMouseDown(400);
  EXPECT_TRUE(preview.Seeking());
  EXPECT_TRUE(c().SeekBarSliderDown);
  // The slider moves by the distance from the press: 294 + (100 - 400) is -6 and is held at 0. At
  // 1000 it would stand at 894 and is held at 588.
  preview.SeekBarSliderMouseMove(100);
  EXPECT_EQ(c().SeekBarSliderLeft, 0);
  preview.SeekBarSliderMouseMove(1000);
  EXPECT_EQ(c().SeekBarSliderLeft, 588);
  player.reportPercent(10);
  EXPECT_EQ(c().SeekBarSliderLeft, 588) << "answers do not move a dragged slider";
  player.takeCommands();
  // The seek is sent only now and from the slider's place, 588 of 588 being 100 percent; the moves
  // before sent nothing that could flood the player.
  preview.SeekBarSliderMouseUp();
  EXPECT_FALSE(c().SeekBarSliderDown);
  EXPECT_EQ(player.takeCommands(), (Strings{"seek 100 1", "pausing_keep_force get_percent_pos",
                                            "pausing_keep_force get_time_pos"}));
}

TEST_F(PreviewModelTest, PlaybackButtonsSendTheirCommandsAndDriveThePolling) {
  preview.dxButton6Click();
  player.takeCommands();
  preview.futureImage7Click();  // pause
  EXPECT_FALSE(c().futureImage7.visible);
  EXPECT_TRUE(c().futureImage8.visible);
  EXPECT_FALSE(timerOn(PreviewTimer::SeekTimer)) << "no polling while paused";
  preview.futureImage8Click();  // play
  EXPECT_TRUE(c().futureImage7.visible);
  EXPECT_TRUE(timerOn(PreviewTimer::SeekTimer));
  // Stepping one frame leaves the player paused, so the polling stops and the play button shows.
  preview.futureImage6Click();  // one frame
  EXPECT_FALSE(timerOn(PreviewTimer::SeekTimer));
  EXPECT_TRUE(c().futureImage8.visible);
  // The two jumps are relative, 8 seconds back and 8 forward. The first also brings the polling
  // back, so no separate questions follow them.
  preview.futureImage1Click();
  EXPECT_TRUE(timerOn(PreviewTimer::SeekTimer));
  preview.futureImage12Click();
  const Strings ask = {"pausing_keep_force get_percent_pos", "pausing_keep_force get_time_pos"};
  EXPECT_EQ(player.takeCommands(), (Strings{"pause", ask[0], ask[1], "pause", ask[0], ask[1],
                                            "frame_step", ask[0], ask[1], "seek -8", "seek 8"}))
      << "a paused picture's position is asked for once, the poll being off";

  // Without a player, pause only resumes the polling (which restarts it).
  player.end();
  preview.futureImage6Click();
  preview.futureImage8Click();
  EXPECT_TRUE(player.takeCommands().empty());
  EXPECT_TRUE(timerOn(PreviewTimer::SeekTimer));
}

TEST_F(PreviewModelTest, ThePollAsksOnlyWhileInFrontAndRestartsADeadPlayer) {
  preview.dxButton6Click();
  player.takeCommands();
  host.foreground = false;
  preview.timerTick(PreviewTimer::SeekTimer);
  EXPECT_TRUE(player.takeCommands().empty());
  host.foreground = true;
  preview.timerTick(PreviewTimer::SeekTimer);
  EXPECT_EQ(player.takeCommands(),
            (Strings{"pausing_keep_force get_percent_pos", "pausing_keep_force get_time_pos"}));

  // When the player ends, the slider and the pause button are put out of use; the poll itself
  // stays on, as it is what brings the player back.
  player.end();
  EXPECT_FALSE(c().SeekBarSliderVisible);
  EXPECT_FALSE(c().futureImage7.enabled);
  preview.futureImage7Click();
  preview.timerTick(PreviewTimer::SeekTimer);
  EXPECT_EQ(player.starts.size(), 2u);
  // The restart shows the buttons of a playing film, even though pause was clicked while no player
  // ran.
  EXPECT_TRUE(c().futureImage7.visible);
  EXPECT_FALSE(c().futureImage8.visible);
  EXPECT_TRUE(c().SeekBarSliderVisible);
}

TEST_F(PreviewModelTest, PositionsReachTheTimeLabelAndPlaybackEndsADrag) {
  preview.dxButton6Click();
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. A negative position is shown as zero.
  player.reportPosition(3725);
  EXPECT_EQ(preview.Position(), 3725);
  EXPECT_EQ(c().Label8.text, "01:02:05");
  player.reportPosition(-3);
  EXPECT_EQ(c().Label8.text, "00:00:00");
  preview.SeekBarSliderMouseDown(10);
  // The start of playback lets go of the slider, so that answers can move it again.
  preview.SetupPlay();
  EXPECT_FALSE(preview.Seeking());
}

// ---- A still of a mode, a language switch -----------------------------------

TEST_F(PreviewModelTest, AStillOfTheResizeModeStartsNothingAndPutsTheOpenCutModeBack) {
  preview.dxButton11Click();
  player.reportPosition(30);
  preview.dxButton2Click();  // waiting for the end mark
  // A copy of all the controls, to be compared as a whole once the still is over.
  const PreviewControls open = c();
  const size_t starts = player.starts.size();
  const int stops = player.forceStops;
  // Forgets the call made at opening, so that any call made for the still would show.
  host.mainWindowEnabled.reset();

  main.setDevice("Smartphone");
  preview.beginStill(PreviewMode::Resize);
  EXPECT_EQ(c().Caption, "Video dimensions");
  EXPECT_TRUE(c().dxButton4.visible && c().dxButton1.visible && c().TrackBar1.visible &&
              c().futureImage2.visible && c().dxCheckbox1Visible && c().Panel3Visible);
  EXPECT_FALSE(c().dxButton2.visible);
  EXPECT_EQ(c().Height, 685);
  EXPECT_EQ(c().Image1.picture, "Fond_Smartphone.jpg");
  EXPECT_EQ(c().Panel2, (Rect{283, 113, 220, 176}));
  EXPECT_EQ(c().TrackBar1.position, 160) << "the size controls follow the settings";
  EXPECT_EQ(c().Label1.text, "220/320");
  EXPECT_EQ(player.starts.size(), starts);
  EXPECT_EQ(player.forceStops, stops);
  EXPECT_FALSE(host.mainWindowEnabled.has_value());

  // What returns is the saved state, not one worked out again: the controls equal the earlier copy
  // although the device has changed to another one meanwhile.
  preview.endStill();
  EXPECT_EQ(c(), open);
  EXPECT_EQ(preview.mode(), PreviewMode::Cut);
  EXPECT_EQ(preview.Selection1(), 30);
  player.reportPosition(95);
  preview.dxButton2Click();
  EXPECT_EQ(main.settings().Coup2, "65") << "the end mark is still the next one";
}

TEST_F(PreviewModelTest, ALanguageSwitchRecaptionsTheOpenWindowInItsStage) {
  preview.dxButton11Click();
  setLang("Lang_CuttingVideo", "Couper la video");
  setLang("Lang_MarkBegining", "Marquer le debut");
  setLang("Lang_MarkEnding", "Marquer la fin");
  setLang("Lang_DeleteVideoAfterMark", "Ne pas garder la suite");
  setLang("Lang_ResizeVideo", "Dimensions de la video");
  preview.applyLanguage();
  EXPECT_EQ(c().Caption, "Couper la video");
  EXPECT_EQ(c().dxButton2.caption, "Marquer le debut");
  // Sets the start mark, so the button now waits for the end and must take the other caption at
  // the next switch.
  preview.dxButton2Click();
  // The reset drops every text set above, so the two the button needs are set again while the
  // window caption falls back to English.
  resetLangToEnglish();
  setLang("Lang_MarkEnding", "Marquer la fin");
  setLang("Lang_DeleteVideoAfterMark", "Ne pas garder la suite");
  preview.applyLanguage();
  EXPECT_EQ(c().Caption, "Video cutting");
  EXPECT_EQ(c().dxButton2.caption, "Marquer la fin") << "waiting for the end mark still";
  EXPECT_EQ(c().dxButton2.hint, "Ne pas garder la suite");

  preview.dxButton3Click();
  preview.dxButton6Click();
  setLang("Lang_ResizeVideo", "Dimensions de la video");
  preview.applyLanguage();
  EXPECT_EQ(c().Caption, "Dimensions de la video");
  resetLangToEnglish();
}

// ---- Closing --------------------------------------------------------------

TEST_F(PreviewModelTest, ClosingStopsThePlayerAndGivesTheMainWindowBackAfterAMoment) {
  preview.dxButton6Click();
  const int stopsAtOpening = player.forceStops;
  preview.arrowMouseDown(Arrow::futureImage2);
  // The handler hides the window and stops the player and the timers at once, but leaves the main
  // window locked. Only the tick of CloseTimer unlocks it and then switches that timer off.
  preview.FormClose();
  EXPECT_FALSE(c().Visible);
  EXPECT_EQ(player.forceStops, stopsAtOpening + 1);
  EXPECT_FALSE(timerOn(PreviewTimer::SeekTimer));
  EXPECT_FALSE(timerOn(PreviewTimer::Timer1)) << "a held arrow does not go on behind";
  EXPECT_EQ(host.mainWindowEnabled, false);
  EXPECT_TRUE(timerOn(PreviewTimer::CloseTimer));
  preview.timerTick(PreviewTimer::CloseTimer);
  EXPECT_EQ(host.mainWindowEnabled, true);
  EXPECT_FALSE(timerOn(PreviewTimer::CloseTimer));

  preview.FormClose();
  EXPECT_EQ(player.forceStops, stopsAtOpening + 1) << "closing a closed window does nothing";
}

TEST_F(PreviewModelTest, WhileTheApplicationEndsClosingIsQuietAndDestructionStopsThePlayer) {
  {
    // A second model on the same fake player, in a block of its own, so that its destruction can
    // be observed while the player lives on.
    PreviewModel second{main, player, host, dialogs};
    second.dxButton6Click();
    // FormClose takes this caption of the main window as the sign that the application is ending.
    // It then only hides the preview, without stopping the player or unlocking the main window,
    // and leaves the stop to the destructor.
    main.edit().controls().Caption = "Fermer";
    second.FormClose();
    EXPECT_FALSE(second.controls().Visible);
    EXPECT_EQ(player.forceStops, 1) << "only the opening's stop of any earlier player";
    EXPECT_EQ(host.mainWindowEnabled, false);
  }
  EXPECT_EQ(player.forceStops, 2);
  // The destructor also takes the model's window away from the player, which would otherwise keep
  // a pointer to something gone.
  EXPECT_EQ(player.window, nullptr);
}

TEST_F(PreviewModelTest, ListenersHearOnceForEachHandler) {
  int calls = 0;
  // Only a call carrying exactly the preview's own bit is counted. The nested handlers share one
  // announcement, made for the outermost of them.
  const int id =
      preview.addListener([&](unsigned changes) { calls += changes == kPreviewChanged; });
  preview.dxButton6Click();
  EXPECT_EQ(calls, 1) << "opening runs many nested handlers";
  preview.setTrackBarPosition(1, 200);
  EXPECT_EQ(calls, 2);
  preview.removeListener(id);
  preview.setTrackBarPosition(1, 100);
  EXPECT_EQ(calls, 2);
}

// The window runs the model's timers through the model bridge, one QTimer
// each, named after the timer.
TEST_F(PreviewModelTest, TheBridgeRunsEachTimerWhileItsStateSaysSo) {
  test::qtApplication();
  // Built after the preview and so destroyed before it, which keeps its timers from asking a model
  // that is gone.
  ModelBridge bridge(preview);
  std::map<PreviewTimer, QTimer*> timers;
  for (PreviewTimer t : kPreviewTimers) {
    // The timer's name is captured by value, since the loop variable is gone by the time these
    // functions run.
    timers[t] =
        bridge.driveTimer([&, t] { return preview.timer(t); }, [&, t] { preview.timerTick(t); });
    timers[t]->setObjectName(timerName(t));
  }
  EXPECT_EQ(timers[PreviewTimer::Timer4]->objectName(), "Timer4");
  preview.dxButton6Click();
  EXPECT_TRUE(timers[PreviewTimer::SeekTimer]->isActive());
  EXPECT_EQ(timers[PreviewTimer::SeekTimer]->interval(), 1000);

  preview.arrowMouseDown(Arrow::futureImage3);
  EXPECT_TRUE(timers[PreviewTimer::Timer2]->isActive());
  EXPECT_EQ(timers[PreviewTimer::Timer2]->interval(), 100);
  preview.arrowMouseUp(Arrow::futureImage3);
  EXPECT_FALSE(timers[PreviewTimer::Timer2]->isActive());

  preview.FormClose();
  EXPECT_FALSE(timers[PreviewTimer::SeekTimer]->isActive());
  // Runs the real event loop until CloseTimer has fired by itself; nothing in this test ticks it
  // by hand.
  ASSERT_TRUE(test::processEventsUntil([&] { return host.mainWindowEnabled == true; }));
  EXPECT_FALSE(timers[PreviewTimer::CloseTimer]->isActive()) << "one tick only";
}

TEST_F(PreviewModelTest, ThePlayerFollowsTheMainWindowsAudioSettings) {
  // The volume is the plain position of this slider; the division for the player's filter comes
  // later, when the arguments are built.
  main.setSliderPosition(Slider::ScrollBar5, 100);
  {
    MainModel::Edit edit = main.edit();
    JobSettings& s = edit.settings();
    s.switches.live = true;
    s.switches.normalize = false;
    s.switches.noAudio = true;
    s.nb_audio = "2";
  }
  const PlayerSettings p = preview.playerSettings();
  EXPECT_EQ(p.volume, 100);
  EXPECT_TRUE(p.live);
  EXPECT_FALSE(p.normalize);
  EXPECT_TRUE(p.noSound);
  EXPECT_EQ(p.audioTrack, "2");

  // The first time answer's shift goes into the media record, unannounced:
  // the main window does not show it.
  int announced = 0;
  main.addListener([&](unsigned) { ++announced; });
  main.edit().VidInfo().dsMediaDuration = 95;
  // The edit just made may have been announced, so the count starts again from here and covers the
  // time shift alone.
  announced = 0;
  preview.setMediaTimeShift(12);
  EXPECT_EQ(main.VidInfo().dsMediaTimeShift, 12);
  EXPECT_EQ(preview.mediaTimeShift(), 12);
  EXPECT_EQ(preview.mediaDuration(), 95);
  EXPECT_EQ(announced, 0);
}

}  // namespace
}  // namespace velmora
