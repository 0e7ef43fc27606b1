/*
 * Tests the model that shows a media file's details, judges them for the chosen device and plays
 * the file. A test fills an EnumVid record, activate() puts it and the device name into the
 * MainModel, and FormActivate() then derives the text fields and the verdict pictures from them.
 * Fakes stand in for the system description, the player and the main window, and their public
 * members let a test set the answers and read back the calls. The end of playing is noticed only
 * through playerWatchTick(), which the tests call by hand.
 */
#include "media/FileInformationModel.h"

#include <gtest/gtest.h>

#include <map>

#include "core/LangTexts.h"
#include "media/FileInfoText.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"

namespace velmora {
namespace {

// Gives fixed version texts. A test resets an optional to act as a version that cannot be read.
class FakeSystem final : public SystemDescription {
 public:
  std::optional<std::string> playerVersion() override { return player; }
  std::optional<std::string> systemVersion() override { return system; }
  std::optional<std::string> player = "MPlayer 1.5 (C) 2000-2023 MPlayer Team";
  std::optional<std::string> system = "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64";
};

// A player that never ends by itself: a test sets playing to false to end it. Since start() copies
// startable into playing, a failed start also reports that nothing is running. The arguments are
// recorded even when the start fails.
class FakePlayer final : public WatchedPlayer {
 public:
  bool start(const std::vector<std::string>& argv) override {
    starts.push_back(argv);
    playing = startable;
    return startable;
  }
  bool running() override { return playing; }
  std::vector<std::vector<std::string>> starts;
  bool startable = true;
  bool playing = false;
};

class FakeHost final : public FileInformationHost {
 public:
  void setMainWindowEnabled(bool enabled) override { mainEnabled = enabled; }
  bool mainEnabled = true;
};

// An AV400-friendly source: DX50 640x352 at 25 fps, MP3 stereo CBR 128 kbit/s.
EnumVid goodSource() {
  // The table of device rows changes this record one aspect at a time, so the other values should
  // stay harmless for the AV400. Both sizes are multiples of 16 (640 = 40 x 16, 352 = 22 x 16),
  // and 640 / 352 gives the aspect 1.8182.
  EnumVid v;
  v.dsMediaVideoFourCC = "DX50";
  v.dsMediaVideoComp = "DivX 5";
  v.dsMediaVideoWidth = "640";
  v.dsMediaVideoHeight = "352";
  v.dsMediaDuration = 95;
  v.FPS = 25;
  v.dsMediaBitrate = 1200;
  v.dsMediaVideoAspect = 1.8182;
  v.dsMediaAudioFormatTag = "MPEGLAYER3";
  v.dsMediaAudioBitrate = 128;
  v.dsMediaAudioVBR = false;
  v.dsMediaAudioChannels = "2";
  v.dsMediaAudioStreams = 1;
  v.dsMediaAudioHertz = "44100";
  return v;
}

class FileInformationModelTest : public ::testing::Test {
 protected:
  // The language texts are not part of the fixture, so they are put back to English before a test
  // compares hints with them.
  void SetUp() override { resetLangToEnglish(); }

  // Device and record must be in place before FormActivate(), which judges what it finds in the
  // main model. A test may call this several times to see what one activation leaves for the next.
  const FileInformationModel& activate(const std::string& device, const EnumVid& info) {
    main.setDevice(device);
    main.edit().VidInfo() = info;
    model.FormActivate();
    return model;
  }
  Verdict verdict(Judged p) const { return model.picture(p).verdict; }
  std::string hint(Judged p) const { return model.picture(p).hint; }
  // The hint expected for a language text: the text itself followed by the device maker's name, as
  // the model appends it.
  static std::string text(const char* name) { return Lang(name) + " Archos"; }

  MemoryStore store;
  test::FakeMainModelHost mainHost;
  test::FakeDialogs dialogs;
  // Declared before model, which is built from it and from the fakes in between.
  MainModel main{store, mainHost, dialogs};
  FakeSystem system;
  FakePlayer player;
  FakeHost host;
  FileInformationModel model{main, "/work/", system, player, host, dialogs};
};

TEST_F(FileInformationModelTest, FieldsShowTheRecordInTheirFormats) {
  EnumVid v = goodSource();
  // Chosen with more digits than the fields show: the rate is cut down to 23.976 and the aspect
  // 1.777777 is rounded to 1.7778, while the pixel rate is still worked out from the full frame
  // rate.
  v.FPS = 23.976023;
  v.dsMediaVideoAspect = 1.777777;
  activate("PDA", v);
  const FileInfoFields& f = model.fields();
  EXPECT_EQ(f.Edit2, "Video");
  EXPECT_EQ(f.Edit9, "DivX 5");
  EXPECT_EQ(f.Edit5, "DX50");
  EXPECT_EQ(f.Edit6, "640");
  EXPECT_EQ(f.Edit7, "352");
  EXPECT_EQ(f.Edit4, "01:35");
  EXPECT_EQ(f.Edit12, "23.976");
  EXPECT_EQ(f.Edit14, "1200");
  EXPECT_EQ(f.Edit16, "5401318");  // 640 x 352 x 23.976023 = 5401318.46
  EXPECT_EQ(f.Edit17, "1.7778");
  EXPECT_EQ(f.Edit23, "Audio");
  EXPECT_EQ(f.Edit10, "MP3");
  EXPECT_EQ(f.Edit15, "128 (CBR)");
  EXPECT_EQ(f.Edit13, "Stereo");
  EXPECT_EQ(f.Edit8, "1");
  EXPECT_EQ(f.Edit11, "44100");
  EXPECT_EQ(f.Edit1, "MPlayer 1.5 (C) 2000-2023 MPlayer Team");
  EXPECT_EQ(f.Edit3, "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64");
}

// Hours appear only from 3600 seconds on and may grow past two digits: 400000 s is 111 h (399600
// s) plus 400 s, so 111:06:40. A negative duration is shown as zero.
TEST_F(FileInformationModelTest, TextFormats) {
  const struct {
    long long seconds;
    const char* text;
  } durations[] = {{0, "00:00"},        {59, "00:59"},         {3599, "59:59"}, {3600, "01:00:00"},
                   {36061, "10:01:01"}, {400000, "111:06:40"}, {-5, "00:00"}};
  for (const auto& d : durations) EXPECT_EQ(SecondsToString(d.seconds), d.text) << d.seconds;
  EXPECT_EQ(aspectText(0), "0.0000");
  EXPECT_EQ(aspectText(1.333333), "1.3333");
  EXPECT_EQ(aspectText(1.777777), "1.7778");
  // 12.34567 becomes 12.346 at five significant digits, and then gets four decimals.
  EXPECT_EQ(aspectText(12.34567), "12.3460");  // five significant digits first
  // 720 x 576 x 25 = 10368000. A size that is empty or not a number gives 0 instead of an error.
  EXPECT_EQ(pixelRate("720", "576", 25), 10368000);
  EXPECT_EQ(pixelRate("720", "abc", 25), 0);
  EXPECT_EQ(pixelRate("", "576", 25), 0);
}

// Non-Archos devices: fields filled and cleaned, never a picture.
TEST_F(FileInformationModelTest, OtherDevicesGetCleanedFieldsAndNoVerdict) {
  EnumVid v;  // the start values: unknown codecs
  v.dsMediaVideoWidth = "0";
  v.dsMediaAudioChannels = "1";
  v.dsMediaAudioFormatTag = "unknown";
  activate("PDA", v);
  const FileInfoFields& f = model.fields();
  EXPECT_EQ(f.Edit9, "Unknown");
  EXPECT_EQ(f.Edit6, "0");
  EXPECT_EQ(f.Edit10, "Unknown");
  EXPECT_EQ(f.Edit13, "Mono");
  // Neither the audio bit rate nor the VBR flag is set above, so this text comes from the record's
  // start values.
  EXPECT_EQ(f.Edit15, "320 (VBR)");
  for (const VerdictPicture& p : model.pictures().all()) EXPECT_EQ(p, VerdictPicture{});
}

TEST_F(FileInformationModelTest, AFailedDetectionLocksItsPicture) {
  EnumVid v = goodSource();
  v.dsMediaAudioFormatTag = "UNKNOWN";
  // A bit rate of 0 counts as a failed detection, just as an unknown codec does. The field still
  // shows the 0, and the picture turns doubtful instead of being judged by the bit rate rule.
  v.dsMediaBitrate = 0;
  activate("Archos AV400/PMA400 series", v);
  EXPECT_EQ(model.fields().Edit10, "Unknown");
  EXPECT_EQ(verdict(Judged::AudioCodec), Verdict::Doubtful);
  EXPECT_EQ(hint(Judged::AudioCodec), text("Lang_FAILED")) << "the codec rule may not replace it";
  EXPECT_EQ(model.fields().Edit14, "0");
  EXPECT_EQ(verdict(Judged::VideoBitrate), Verdict::Doubtful);
  EXPECT_EQ(hint(Judged::VideoBitrate), text("Lang_FAILED"));
  // A failed detection locks only its own picture; the others are still judged by the device's
  // rules.
  EXPECT_EQ(verdict(Judged::FourCC), Verdict::Accepted);
  EXPECT_EQ(hint(Judged::FourCC), text("Lang_OK"));
}

// What each judged field says for a source, device by device.
struct RowCase {
  const char* name;
  const char* device;
  // Applied to a fresh goodSource() before the activation, so a row states only what differs from
  // it.
  std::function<void(EnumVid&)> change;
  Judged picture;
  Verdict verdict;
  const char* message;  // the hint's text name
};

// Each row activates the model with one device and one changed record, then looks at a single
// picture. The same value may be judged differently by device: 320 kbit/s audio is doubtful on the
// AV300 and accepted on the AV400.
TEST_F(FileInformationModelTest, DeviceRowsJudgeEachField) {
  const char* av300 = "Archos AV100/AV300 series";
  const char* av400 = "Archos AV400/PMA400 series";
  const char* gmini = "Archos Gmini400";
  const char* jbmm = "Archos JBMM10/20 series";
  // The inner lambda runs long after size() has returned, so it must copy w and h. Capturing them
  // by reference would leave it with dangling parameters.
  auto size = [](const char* w, const char* h) {
    return [=](EnumVid& v) {
      v.dsMediaVideoWidth = w;
      v.dsMediaVideoHeight = h;
    };
  };
  auto fourCC = [](const char* code) { return [=](EnumVid& v) { v.dsMediaVideoFourCC = code; }; };
  auto audio = [](const char* tag) { return [=](EnumVid& v) { v.dsMediaAudioFormatTag = tag; }; };
  // For rows where the good source itself is the case and only the device or the picture matters.
  auto none = [](EnumVid&) {};
  // The limits come before the multiple-of-16 rule. On the Gmini, 700 = 43 x 16 + 12 is doubtful
  // for not dividing, 704 = 44 x 16 divides but is still doubtful as too wide for comfort, and 800
  // = 50 x 16 is rejected outright. On the AV400, 720x576 passes by width and height, yet 720 x
  // 576 x 25 = 10368000 pixels per second is rejected. Rows near a limit therefore need their hint
  // checked as well as their verdict.
  const RowCase cases[] = {
      {"good source", av400, none, Judged::Width, Verdict::Accepted, "Lang_OK"},
      {"DX50", av400, none, Judged::Compressor, Verdict::Accepted, "Lang_OK"},
      {"xvid lower case", av400, fourCC("xvid"), Judged::FourCC, Verdict::Accepted, "Lang_OK"},
      {"FFMP", av400, fourCC("FFMP"), Judged::FourCC, Verdict::Accepted, "Lang_OK"},
      {"FMP4", av400, fourCC("FMP4"), Judged::FourCC, Verdict::Rejected, "Lang_VideoCodec"},
      {"H264", av400, fourCC("H264"), Judged::Compressor, Verdict::Rejected, "Lang_VideoCodec"},
      {"JBMM: XviD", jbmm, fourCC("XVID"), Judged::FourCC, Verdict::Rejected, "Lang_VideoCodec"},
      {"JBMM: DIVX", jbmm, fourCC("DIVX"), Judged::Compressor, Verdict::Accepted, "Lang_OK"},
      {"ADPCM", av400, audio("ADPCM"), Judged::AudioCodec, Verdict::Doubtful, "Lang_BOF"},
      {"IMA ADPCM", av400, audio("IMAADPCM"), Judged::AudioCodec, Verdict::Doubtful, "Lang_BOF"},
      {"AC3", av400, audio("AC3"), Judged::AudioCodec, Verdict::Rejected, "Lang_AudioCodec"},
      {"MPEG layer 2", av400, audio("MPEG"), Judged::AudioCodec, Verdict::Rejected,
       "Lang_AudioCodec"},
      {"VBR kept", av400, [](EnumVid& v) { v.dsMediaAudioVBR = true; }, Judged::AudioBitrate,
       Verdict::Rejected, "Lang_VBR"},
      {"audio 320 on AV300", av300, [](EnumVid& v) { v.dsMediaAudioBitrate = 320; },
       Judged::AudioBitrate, Verdict::Doubtful, "Lang_BOF"},
      {"audio 320 on AV400", av400, [](EnumVid& v) { v.dsMediaAudioBitrate = 320; },
       Judged::AudioBitrate, Verdict::Accepted, "Lang_OK"},
      {"audio 24", av400, [](EnumVid& v) { v.dsMediaAudioBitrate = 24; }, Judged::AudioBitrate,
       Verdict::Doubtful, "Lang_BOF"},
      {"30 fps", av400, [](EnumVid& v) { v.FPS = 30; }, Judged::FrameRate, Verdict::Accepted,
       "Lang_OK"},
      {"50 fps", av400, [](EnumVid& v) { v.FPS = 50; }, Judged::FrameRate, Verdict::Rejected,
       "Lang_FPS"},
      {"JBMM 29.97 fps", jbmm, [](EnumVid& v) { v.FPS = 29.97; }, Judged::FrameRate,
       Verdict::Rejected, "Lang_FPS"},
      {"AV300 width 800", av300, size("800", "480"), Judged::Width, Verdict::Rejected,
       "Lang_Width"},
      {"AV300 width 330", av300, size("330", "240"), Judged::Width, Verdict::Doubtful,
       "Lang_DivideBy16"},
      {"AV300 height 490", av300, size("640", "490"), Judged::Height, Verdict::Rejected,
       "Lang_Height"},
      {"AV400 720x576 PPS", av400, size("720", "576"), Judged::PixelRate, Verdict::Rejected,
       "Lang_PPS"},
      {"AV400 720x576 width", av400, size("720", "576"), Judged::Width, Verdict::Accepted,
       "Lang_OK"},
      {"AV400 720x576 height", av400, size("720", "576"), Judged::Height, Verdict::Accepted,
       "Lang_OK"},
      {"Gmini width 640", gmini, size("640", "480"), Judged::Width, Verdict::Accepted, "Lang_OK"},
      {"Gmini width 700", gmini, size("700", "480"), Judged::Width, Verdict::Doubtful,
       "Lang_DivideBy16"},
      {"Gmini width 704", gmini, size("704", "480"), Judged::Width, Verdict::Doubtful, "Lang_BOF"},
      {"Gmini width 800", gmini, size("800", "480"), Judged::Width, Verdict::Rejected,
       "Lang_Width"},
      {"Gmini height 544", gmini, size("640", "544"), Judged::Height, Verdict::Doubtful,
       "Lang_BOF"},
      {"Gmini height 576", gmini, size("640", "576"), Judged::Height, Verdict::Rejected,
       "Lang_Height"},
      {"JBMM 352x288", jbmm, size("352", "288"), Judged::Height, Verdict::Accepted, "Lang_OK"},
      {"JBMM 368 wide", jbmm, size("368", "288"), Judged::Width, Verdict::Rejected, "Lang_Width"},
      {"video 3600 kbit/s", av400, [](EnumVid& v) { v.dsMediaBitrate = 3600; },
       Judged::VideoBitrate, Verdict::Doubtful, "Lang_Bitrate"},
      {"JBMM 2400 kbit/s", jbmm, [](EnumVid& v) { v.dsMediaBitrate = 2400; }, Judged::VideoBitrate,
       Verdict::Doubtful, "Lang_Bitrate"},
      {"two streams", av400, [](EnumVid& v) { v.dsMediaAudioStreams = 2; }, Judged::Streams,
       Verdict::Rejected, "Lang_KO"},
      {"48000 Hz", av400, [](EnumVid& v) { v.dsMediaAudioHertz = "48000"; }, Judged::Frequency,
       Verdict::Doubtful, "Lang_BOF"},
      {"8000 Hz", av400, [](EnumVid& v) { v.dsMediaAudioHertz = "8000"; }, Judged::Frequency,
       Verdict::Doubtful, "Lang_BOF"},
      {"mono", av400, [](EnumVid& v) { v.dsMediaAudioChannels = "1"; }, Judged::Channels,
       Verdict::Doubtful, "Lang_BOF"},
      {"six channels", av400, [](EnumVid& v) { v.dsMediaAudioChannels = "6"; }, Judged::Channels,
       Verdict::Rejected, "Lang_KO"},
      {"duration", av300, none, Judged::Duration, Verdict::Accepted, "Lang_OK"},
      {"aspect", jbmm, none, Judged::Aspect, Verdict::Accepted, "Lang_OK"},
      // A model without a row of its own: codec rules only.
      {"404 codec", "Archos 404 series", fourCC("H264"), Judged::FourCC, Verdict::Rejected,
       "Lang_VideoCodec"},
      {"404 width", "Archos 404 series", size("1920", "1080"), Judged::Width, Verdict::None, ""},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is new in each pass, but the model is reused, so a row also relies on the
    // activation clearing the verdicts of the row before.
    EnumVid v = goodSource();
    c.change(v);
    activate(c.device, v);
    EXPECT_EQ(verdict(c.picture), c.verdict);
    // A row with an empty message expects no hint at all, so the suffix that text() adds must not
    // appear either.
    EXPECT_EQ(hint(c.picture), *c.message ? text(c.message) : "");
    // The sizes in the table are all numbers, so no row may end in an error message.
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

TEST_F(FileInformationModelTest, RejectedPicturesAreNotAcceptedLater) {
  EnumVid v = goodSource();
  v.dsMediaAudioVBR = true;
  // 128 kbit/s would pass by itself; the variable bit rate alone rejects the picture and clears
  // its accepted flag, which later rules have to respect.
  v.dsMediaAudioBitrate = 128;
  activate("Archos AV400/PMA400 series", v);
  EXPECT_FALSE(model.picture(Judged::AudioBitrate).accepted);
  // 810 breaks two rules: it is too wide for the AV300, and 810 = 50 x 16 + 10 is no multiple of
  // 16. The hint must stay with the rejection.
  v.dsMediaVideoWidth = "810";
  activate("Archos AV100/AV300 series", v);
  // Rejected: the multiple-of-16 doubt does not apply to it.
  EXPECT_EQ(hint(Judged::Width), text("Lang_Width"));
}

TEST_F(FileInformationModelTest, AWidthThatIsNotANumberEndsTheJudgement) {
  EnumVid v = goodSource();
  // It is the height that is not a number here. The width is judged first and keeps its verdict;
  // reading the height then fails, one message quotes the text, and neither the height nor the
  // frequency gets a verdict.
  v.dsMediaVideoHeight = "abc";
  activate("Archos AV400/PMA400 series", v);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find("'abc'"), std::string::npos) << dialogs.messages[0];
  EXPECT_EQ(verdict(Judged::Width), Verdict::Accepted) << "what was set stays";
  EXPECT_EQ(verdict(Judged::Height), Verdict::None);
  EXPECT_EQ(verdict(Judged::Frequency), Verdict::None);
  EXPECT_EQ(model.fields().Edit16, "0");
}

TEST_F(FileInformationModelTest, EachActivationStartsFromClearedPictures) {
  EnumVid v = goodSource();
  v.dsMediaVideoFourCC = "H264";
  activate("Archos AV400/PMA400 series", v);
  ASSERT_EQ(verdict(Judged::FourCC), Verdict::Rejected);
  // This device is given no verdicts, so any picture still set afterwards would be a leftover of
  // the first activation. The accepted flag must return to true along with it.
  activate("PDA", v);
  EXPECT_EQ(verdict(Judged::FourCC), Verdict::None);
  EXPECT_TRUE(model.picture(Judged::FourCC).accepted);
}

TEST_F(FileInformationModelTest, UnreadableVersionsLeaveTheirFields) {
  activate("PDA", goodSource());
  // From here on neither version can be read. The second activation must leave both fields as the
  // first one filled them, not blank them.
  system.player.reset();
  system.system.reset();
  activate("PDA", goodSource());
  EXPECT_EQ(model.fields().Edit1, "MPlayer 1.5 (C) 2000-2023 MPlayer Team");
  EXPECT_EQ(model.fields().Edit3, "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64");
}

TEST_F(FileInformationModelTest, PictureClickShowsItsHint) {
  EnumVid v = goodSource();
  v.FPS = 60;
  activate("Archos AV400/PMA400 series", v);
  model.pictureClick(Judged::FrameRate);
  // Activating for a device without verdicts removes the hint, so the second click must add
  // nothing, and the list ends with the one message of the first click.
  activate("PDA", v);
  model.pictureClick(Judged::FrameRate);  // no hint: nothing shown
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{text("Lang_FPS")});
}

TEST_F(FileInformationModelTest, PlayLeavesTheTopWhileThePlayerRuns) {
  main.edit().settings().Edit1 = "/films/-odd name.avi";
  int changes = 0;
  // Added before show(), so the opening of the window is counted too.
  model.addListener([&](unsigned) { ++changes; });
  model.show();
  EXPECT_FALSE(host.mainEnabled);
  EXPECT_TRUE(model.visible());
  EXPECT_TRUE(model.stayOnTop());

  model.dxButton13Click();
  ASSERT_EQ(player.starts.size(), 1u);
  // The film comes from the settings' Edit1 and the program from the "/work/" folder given to the
  // model. As "--" ends the options, the file name is not read as one.
  EXPECT_EQ(player.starts[0], (std::vector<std::string>{"/work/mplayer", "-nokeepaspect", "--",
                                                        "/films/-odd name.avi"}));
  EXPECT_FALSE(model.stayOnTop());
  EXPECT_TRUE(model.playerWatch().running);
  // The player still runs, so this tick must leave both the watch and the window's state alone.
  model.playerWatchTick();
  EXPECT_FALSE(model.stayOnTop()) << "still playing";
  // Ending the fake player tells the model nothing; the next tick has to ask running() before the
  // window stays on top again.
  player.playing = false;
  model.playerWatchTick();
  EXPECT_TRUE(model.stayOnTop());
  EXPECT_FALSE(model.playerWatch().running);

  // After a failed start the window must be back on top at once, as no watch is running that could
  // restore it later.
  player.startable = false;  // a player that cannot start is not reported
  model.dxButton13Click();
  EXPECT_TRUE(model.stayOnTop());
  EXPECT_FALSE(model.playerWatch().running);
  EXPECT_TRUE(dialogs.messages.empty());

  // Closing must undo what show() did to the main window, or it would stay disabled.
  model.dxButton5Click();
  EXPECT_FALSE(model.visible());
  EXPECT_TRUE(host.mainEnabled);
  // Six calls into the model follow addListener() and five reports are expected, so a call that
  // changes nothing must stay silent.
  EXPECT_EQ(changes, 5);  // once per handler that changed something
}

}  // namespace
}  // namespace velmora
