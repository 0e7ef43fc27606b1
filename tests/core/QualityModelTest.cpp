/*
 * Pins the numbers and texts behind the quality settings. Slider positions are turned into
 * bitrates, sample rates and labels, and typed frame rates are filtered and normalised. Those
 * values then feed a file size estimate and the texts and widths of the status bar panels. The
 * expected values are written out literally, so a change to a formula or a label shows up here.
 */
#include "core/QualityModel.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(QualityModelTest, VideoBitrateFromPosition) {
  // The values lie on 80 + 14 * position: 80 + 14 * 12 = 248 and 80 + 14 * 199 = 2866.
  EXPECT_EQ(videoBitrate(0), 80);
  EXPECT_EQ(videoBitrate(12), 248);
  EXPECT_EQ(videoBitrate(199), 2866);
  EXPECT_EQ(videoBitrateHint(80), "1200 kbps");
}

TEST(QualityModelTest, AudioPresetsMatchTheirHints) {
  // Presets run from 1 to 9; the positions on either side give none.
  EXPECT_FALSE(audioPreset(0));
  EXPECT_FALSE(audioPreset(10));
  for (int position = 1; position <= 9; ++position) {
    const auto preset = audioPreset(position);
    ASSERT_TRUE(preset);
    const std::string hint(preset->hint);
    SCOPED_TRACE(hint);
    // The hint is fixed text while the preset holds slider positions, so each position is
    // converted back and looked up in the hint. The closing bracket in the search ties the number
    // to the bitrate at the end. Changing a slider scale without the hints fails here.
    const std::string kbps = std::to_string(audioBitrate(preset->bitratePosition));
    EXPECT_NE(hint.find(kbps + " kbps)"), std::string::npos);
    EXPECT_NE(hint.find(preset->stereo ? "Stereo" : "Mono"), std::string::npos);
    const std::string rate = sampleRateDisplay(preset->sampleRatePosition).text;
    // The hint says 22 KHz and the slider 22050, so only the first two digits can be compared.
    EXPECT_EQ(hint.substr(0, 2), rate.substr(0, 2));
  }
  EXPECT_EQ(audioPreset(1)->hint, "22 KHz - 16 bits - Mono (24 kbps)");
  EXPECT_EQ(sampleRateDisplay(audioPreset(1)->sampleRatePosition).text, "22050");
  EXPECT_EQ(audioPreset(7)->bitratePosition, 32);
}

TEST(QualityModelTest, DetailAudioSliders) {
  EXPECT_EQ(sampleRateDisplay(0).text, "Original");
  EXPECT_EQ(sampleRateDisplay(0).unit, "");
  EXPECT_EQ(sampleRateDisplay(1).text, "48000");
  EXPECT_EQ(sampleRateDisplay(1).unit, "Hz");
  EXPECT_EQ(sampleRateDisplay(7).text, "11025");
  // The audio slider runs downwards: position 0 is the highest bitrate, unlike the video slider.
  EXPECT_EQ(audioBitrate(0), 256);
  EXPECT_EQ(audioBitrate(60), 16);
  EXPECT_EQ(toggledChannels("Stereo"), "Mono");
  EXPECT_EQ(toggledChannels("Mono"), "Stereo");
}

TEST(QualityModelTest, PictureSliderLabels) {
  // 36 is the neutral middle. The label splits the offset into distance and sign, so 30 shows as 6
  // and "-", and zero takes "+".
  EXPECT_EQ(saturationDisplay(36).distance, "0");
  EXPECT_EQ(saturationDisplay(36).sign, "+");
  EXPECT_EQ(saturationDisplay(30).distance, "6");
  EXPECT_EQ(saturationDisplay(30).sign, "-");
  EXPECT_EQ(saturationDisplay(72).distance, "36");
  EXPECT_EQ(volumeLabelShift(99), 0);
  // The shift starts with the third digit of the volume.
  EXPECT_EQ(volumeLabelShift(100), 8);
}

TEST(QualityModelTest, FramerateKeyFilter) {
  EXPECT_TRUE(acceptFramerateKey("25", '.'));
  EXPECT_TRUE(acceptFramerateKey("25.0", '7'));
  EXPECT_TRUE(acceptFramerateKey("25.0", kBackspace));
  // A second separator is refused whether the first is a point or a comma. A comma cannot be typed
  // at all, but may already be in the text.
  EXPECT_FALSE(acceptFramerateKey("25.0", '.'));
  EXPECT_FALSE(acceptFramerateKey("23,9", '.'));
  EXPECT_FALSE(acceptFramerateKey("25", ','));
  EXPECT_FALSE(acceptFramerateKey("25", 'a'));
  EXPECT_FALSE(acceptFramerateKey("25", '-'));
}

TEST(QualityModelTest, FramerateBoxChange) {
  // The comma is stored as a point, and an empty boxText means the box is left as typed.
  auto change = framerateBoxChanged("23,976", "25.000");
  EXPECT_EQ(change.Framerate, "23.976");
  EXPECT_FALSE(change.boxText);
  EXPECT_TRUE(change.refreshBar);

  change = framerateBoxChanged("23.9760001", "23.976");  // a ninth character
  // A text that is too long is dropped and the box is set back to the old value; the eight
  // characters further down are still accepted.
  EXPECT_EQ(change.Framerate, "23.976");
  EXPECT_EQ(change.boxText, "23.976");

  change = framerateBoxChanged("12345678", "25.000");
  EXPECT_EQ(change.Framerate, "12345678");

  change = framerateBoxChanged("", "25.000");  // never an empty frame rate
  EXPECT_EQ(change.Framerate, "25.000");
  EXPECT_FALSE(change.refreshBar);
}

// Takes the duration in milliseconds, while the cut length is text in seconds. A single space
// means no cut.
SizeEstimateInput sizeInput(long long ms, std::string width, std::string cut, int video,
                            int audio) {
  return {.Vidsize = ms,
          .VidL = std::move(width),
          .Coup2 = std::move(cut),
          .videoPosition = video,
          .audioBitrateKbps = audio};
}

TEST(QualityModelTest, SizeEstimateWorkedValues) {
  auto e = MAJTaille(sizeInput(5400000, "320", " ", 12, 24));
  ASSERT_TRUE(e.Taille_estimee);
  EXPECT_NEAR(*e.Taille_estimee, 180.9, 1e-9);
  EXPECT_EQ(e.label, ">Final size : 180.9MB");

  // The cut to 600 s is a ninth of the full 5400 s, and 901.6 / 9 gives the 100.2 shown here.
  e = MAJTaille(sizeInput(5400000, "640", "600", 80, 128));
  EXPECT_EQ(e.label, ">Final size : 100.2MB");
  e = MAJTaille(sizeInput(5400000, "640", " ", 80, 128));
  EXPECT_EQ(e.label, ">Final size : 901.6MB");

  auto french = sizeInput(5400000, "320", " ", 12, 24);
  french.french = true;
  EXPECT_EQ(MAJTaille(french).label, ">Final size : 180.9Mo");
}

TEST(QualityModelTest, OverheadFactorByWidth) {
  // Width 300 serves as the 100 % base. The rows sit on both sides of each step: 259 and 260, 320
  // and 321, 512 and 513.
  const double base = *MAJTaille(sizeInput(600000, "300", " ", 10, 128)).Taille_estimee;
  const std::pair<const char*, int> cases[] = {{"320", 100}, {"260", 100}, {"321", 112},
                                               {"512", 112}, {"513", 118}, {"259", 96}};
  for (const auto& [width, factor] : cases)
    EXPECT_NEAR(*MAJTaille(sizeInput(600000, width, " ", 10, 128)).Taille_estimee,
                base * factor / 100, 1e-9)
        << width;
}

TEST(QualityModelTest, CutLengthReplacesTheDuration) {
  // A cut of 10 s equals a duration of 10000 ms, so the 5400000 plays no part.
  EXPECT_DOUBLE_EQ(*MAJTaille(sizeInput(5400000, "320", "10", 12, 24)).Taille_estimee,
                   *MAJTaille(sizeInput(10000, "320", " ", 12, 24)).Taille_estimee);
}

TEST(QualityModelTest, NoDurationKeepsTheEstimateAndEmptiesTheLabel) {
  // Even 1 ms counts as no duration. The estimate is then absent rather than zero.
  for (long long ms : {0LL, 1LL}) {
    const auto e = MAJTaille(sizeInput(ms, "320", " ", 12, 24));
    EXPECT_FALSE(e.Taille_estimee);
    EXPECT_EQ(e.label, "");
  }
}

TEST(QualityModelTest, VideoCopyShowsTheSourceSize) {
  auto in = sizeInput(5400000, "320", " ", 12, 24);
  in.videoCopy = true;
  // One byte short of 701 MB: the label rounds down to 700.
  in.sourceFileSize = 700LL * 1048576 + 1048575;
  const auto e = MAJTaille(in);
  EXPECT_EQ(e.label, ">Final size : 700MB");
  EXPECT_NEAR(*e.Taille_estimee, 180.9, 1e-9);  // the estimate is still computed
  EXPECT_EQ(copiedSizeLabel(700LL * 1048576, true), ">Final size : 700Mo");
}

TEST(QualityModelTest, StatusBarPanels) {
  StatusBarInput in;
  in.VidL = "320";
  in.VidH = "240";
  in.videoPosition = 12;
  in.sampleRate = "22050";
  in.sampleRateUnit = "Hz";
  in.channels = "Mono";
  in.audioBitrate = "24";
  auto bar = MAJBar(in);
  const auto& p = bar.panels;
  EXPECT_EQ(p[0].text, "Video : ");
  EXPECT_EQ(p[1].text, "Size : 320x240");
  EXPECT_EQ(p[1].width, 128);
  EXPECT_EQ(p[2].text, "Bitrate : 248");
  EXPECT_EQ(p[2].width, 76);
  EXPECT_EQ(p[3].text, "Framerate : original");
  EXPECT_EQ(p[3].width, 120);
  // This panel has no text at all, which differs from an empty one.
  EXPECT_FALSE(p[4].text);
  EXPECT_EQ(p[5].text, "Audio : ");
  EXPECT_EQ(p[6].text, "Frequency : 22050 Hz");
  EXPECT_EQ(p[6].width, 136);
  EXPECT_EQ(p[7].text, "Mono");
  EXPECT_EQ(p[8].text, "24 kbps");
  EXPECT_EQ(p[9].text, "Compressor : MP3");
  EXPECT_EQ(p[9].width, 80);
  EXPECT_EQ(bar.videoSliderHint, "Bitrate : 248");

  in.forcedFramerate = true;
  in.Framerate = "23.976";
  EXPECT_EQ(MAJBar(in).panels[3].text, "Framerate : 23.976");
}

TEST(QualityModelTest, StatusBarWithCopiedStreams) {
  StatusBarInput in;
  in.videoCopy = true;
  in.noAudio = true;
  const auto p = MAJBar(in).panels;
  EXPECT_EQ(p[1].text, "Direct video stream copy");
  // 324 is 128 + 76 + 120, the widths of the size, bitrate and frame rate panels in the test
  // above; the copy text takes their room, and the other two shrink to 0.
  EXPECT_EQ(p[1].width, 324);
  EXPECT_EQ(p[2].width, 0);
  EXPECT_EQ(p[3].width, 0);
  EXPECT_EQ(p[6].text, "No audio");
  EXPECT_EQ(p[6].width, 1024);
  for (int i : {7, 8, 9}) EXPECT_EQ(p[i].width, 0) << i;

  in.noAudio = false;
  in.audioCopy = true;
  EXPECT_EQ(MAJBar(in).panels[6].text, "Direct audio stream copy");
}

}  // namespace
}  // namespace velmora
