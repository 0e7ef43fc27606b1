// The command line's choices applied to the main window's model: what the
// window would refuse at that moment (a slider range of the device, a box the
// rules disable, a size past the device, a cut past the end) is an error
// naming the option; what it accepts lands where the controls put it.

#include "cli/JobOptionApplier.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/SilentMainModelHost.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"

namespace velmora::cli {
namespace {

// Runs a command line request through JobOptionApplier against a real MainModel that is built on
// an in-memory store, a silent host and fake dialogs. The tests go through applyAll, directly or
// by way of expectError, and then look at the returned error or at the model's own fields. The
// fixture is built anew for every test, but within one test the model keeps what earlier calls
// set.
class JobOptionApplierTest : public ::testing::Test {
 protected:
  // The free space is a fixed 1,000,000 for whatever path is asked, so no result depends on the
  // disk of the machine that runs the tests.
  void SetUp() override {
    model.setFreeSpaceFunction([](const std::string&) { return 1'000'000LL; });
    model.RestoreConfig();
    model.MAJDevice();
  }

  // A source of `seconds` as source selection leaves it.
  void chooseSource(long long seconds) {
    JobSettings& s = model.edit().settings();
    s.Edit1 = "/films/clip.mpg";
    s.Edit2 = "/films/clip_PocketPC.avi";
    // Kept in milliseconds: 60 seconds become 60000, which the cut messages report as 60 s.
    s.Vidsize = seconds * 1000;
    s.VidL = "160";
    s.VidH = "120";
  }

  // The order matters. A refused device ends the run before a source is set. The source comes
  // before applyJob because it writes VidL and VidH itself: set afterwards, it would put 160x120
  // back over a requested size.
  Status applyAll(const CliRequest& request) {
    JobOptionApplier applier(model, request);
    if (Status device = applier.applyDevice(); !device) return device;
    chooseSource(60);
    return applier.applyJob();
  }

  // The part may be any stretch of the message, so a case can leave out its end. The ASSERT keeps
  // error() from being read on a success, but it leaves this helper alone and the calling test
  // goes on.
  void expectError(const CliRequest& request, const std::string& part) {
    const Status applied = applyAll(request);
    ASSERT_FALSE(applied.ok()) << part;
    EXPECT_NE(applied.error().find(part), std::string::npos) << applied.error();
  }

  // The model comes last because members are initialized in the order of declaration and its
  // initializer uses the three above it.
  MemoryStore store;
  SilentMainModelHost host;
  test::FakeDialogs dialogs;
  MainModel model{store, host, dialogs};
};

TEST_F(JobOptionApplierTest, DeviceClassAndOrientationReachTheModel) {
  CliRequest pda;
  pda.device = "PDA";
  pda.orientation = "Gauche";
  ASSERT_TRUE(applyAll(pda).ok());
  EXPECT_EQ(model.Device(), "PDA");
  EXPECT_EQ(model.Orientation(), "Gauche");

  CliRequest archos;
  archos.device = "Archos AV400/PMA400 series";
  archos.archosScreen = 2;
  ASSERT_TRUE(applyAll(archos).ok());
  EXPECT_EQ(model.Device(), "Archos AV400/PMA400 series");
  EXPECT_EQ(model.ArchosScreen(), 2);
  EXPECT_EQ(model.LMax(), 720) << "the very high class is PAL size";
}

// Every row takes a device, makes its choice on a fresh request and expects the message to start
// with the option at fault. The cut row sits on the boundary: a start of 60 s in a 60 s source is
// already refused.
TEST_F(JobOptionApplierTest, ChoicesTheDeviceDoesNotOfferAreRefused) {
  const std::string pda = "PDA";
  const std::string archos = "Archos AV400/PMA400 series";
  const struct {
    std::function<void(CliRequest&)> choose;
    std::string device;
    std::string error;
  } cases[] = {
      {[](CliRequest& r) { r.archosScreen = 1; }, pda,
       "--class: the resolution class applies to Archos-type devices"},
      {[](CliRequest& r) { r.orientation = "Droite"; }, archos,
       "--orientation: the picture can be turned for PDA-type devices"},
      {[](CliRequest& r) {
         r.switches.push_back({OptionBox::dxCheckbox12, true, "--bframes"});
       },
       archos, "--bframes cannot be turned on for the device 'Archos AV400/PMA400"},
      {[](CliRequest& r) { r.videoQuality = 999; }, pda, "--video-quality: 999 is outside 0.."},
      {[](CliRequest& r) {
         r.size = SizeValue{640, 480};
       },
       pda, "--size: 640x480 is larger than the largest picture of 'PDA', 320x240"},
      {[](CliRequest& r) {
         // One short side is enough: the height of 120 fits, but the width of 120 is below the
         // output's 160.
         r.size = SizeValue{160, 120};
         r.scale = SizeValue{120, 120};
       },
       pda, "--scale: 120x120 is smaller than the output size 160x120"},
      {[](CliRequest& r) { r.cutStart = 60; }, pda,
       "--start: The cut starts at 60 s, after the end of the video (60 s)."},
      {[](CliRequest& r) { r.subtitleStream = 0; }, pda,
       "--sid: the source has 0 subtitle stream(s)"},
      {[](CliRequest& r) { r.subtitleFile = "/films/say \"hi\".srt"; }, pda,
       "--sub: The name of this subtitle file holds a double quote"},
  };
  // The rows share the fixture's model, so applyAll has to choose the device and fill in the
  // source again for each of them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    CliRequest request;
    request.device = c.device;
    c.choose(request);
    expectError(request, c.error);
  }
}

TEST_F(JobOptionApplierTest, SwitchesTheRulesDisableAreRefused) {
  // With the audio copied there is no audio encoding to drop: the window
  // disables "No audio" then.
  CliRequest request;
  request.device = "PDA";
  request.switches.push_back({OptionBox::dxCheckbox6, true, "--audio-copy"});
  request.switches.push_back({OptionBox::dxCheckbox3, true, "--no-audio"});
  // The option named is the one whose box is disabled, not --audio-copy, which disables it.
  expectError(request, "--no-audio cannot be turned on for the device 'PDA' with these options");
}

TEST_F(JobOptionApplierTest, AcceptedValuesLandWhereTheControlsPutThem) {
  CliRequest request;
  request.device = "PDA";
  request.videoQuality = 10;
  request.audioQuality = 3;
  request.sampleRatePosition = 2;     // 44100 Hz
  request.audioBitratePosition = 32;  // 128 kbit/s
  request.channels = "Stereo";
  request.volume = 100;
  request.brightness = 50;
  request.contrast = 20;
  request.saturation = 40;
  // A switch carries the wanted state, so an option can also clear a box, as the last entry does.
  request.switches = {{OptionBox::dxCheckbox1, true, "--two-pass"},
                      {OptionBox::dxCheckbox10, true, "--xvid"},
                      {OptionBox::sCheckBox3, false, "--normalize"}};
  request.fps = "23.976";
  request.size = SizeValue{160, 112};
  // At least as large as the 160x112 output on both sides, as the scale check demands.
  request.scale = SizeValue{176, 128};
  request.cutStart = 5;
  request.audioStream = 2;
  request.subtitleFile = "/films/a b.srt";
  ASSERT_TRUE(applyAll(request).ok());

  const JobSettings& s = model.settings();
  // Positions are stored as the values they stand for: sample rate position 2 gives "44100" and
  // bitrate position 32 gives "128".
  EXPECT_EQ(s.controls.label5, "10");
  EXPECT_EQ(s.controls.staticText1, "44100");
  EXPECT_EQ(s.controls.staticText2, "128");
  EXPECT_EQ(s.controls.staticText3, "Stereo");
  EXPECT_EQ(s.controls.label18, "100");
  EXPECT_EQ(s.controls.label9, "50");
  EXPECT_EQ(s.controls.label25, "20");
  EXPECT_EQ(s.controls.scrollBar6, 40);
  EXPECT_TRUE(s.switches.twoPass);
  EXPECT_TRUE(s.switches.xvid);
  EXPECT_FALSE(s.switches.normalize);
  // No switch asked for this: giving a frame rate turns it on.
  EXPECT_TRUE(s.switches.forcedFramerate);
  EXPECT_EQ(s.Framerate, "23.976");
  EXPECT_EQ(s.VidL, "160");
  EXPECT_EQ(s.VidH, "112");
  EXPECT_EQ(s.Crop1, 176);
  EXPECT_EQ(s.Crop2, 128);
  EXPECT_EQ(s.Coup1, "5");
  // Coup2 is a length, not an end time: 60 - 5 = 55.
  EXPECT_EQ(s.Coup2, "55") << "a start alone keeps the rest of the source";
  EXPECT_EQ(s.nb_audio, "2") << "no stream list: the number is passed on";
  // The quotes keep the blank in the name from splitting it, and a quote inside the name would end
  // it early.
  EXPECT_EQ(s.sub, " -sub \"/films/a b.srt\" ");
}

TEST_F(JobOptionApplierTest, AudioStreamMustBeOneTheSourceHas) {
  CliRequest request;
  request.device = "PDA";
  request.audioStream = 3;
  // Streams are numbered from 0, so two entries allow 0 and 1. chooseSource does not touch this
  // list, so it is still there for both runs below.
  model.edit().audioStreams() = {"Stream 0: eng", "Stream 1: fre"};
  expectError(request, "--aid: the source has no audio stream 3 (it has 0, 1)");
  request.audioStream = 1;
  ASSERT_TRUE(applyAll(request).ok());
  EXPECT_EQ(model.settings().nb_audio, "1");
}

}  // namespace
}  // namespace velmora::cli
