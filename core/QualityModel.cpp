/*
 * Converts slider positions and box texts into encoder values, labels, a size estimate and the
 * contents of the status bar. No state is kept between calls: each result depends on the arguments
 * and, for worded texts, on the language lookup. The estimate and the bar take raw positions or
 * finished texts, so the caller must pass the current ones each time. An empty optional in a
 * result tells the caller to leave what it has.
 */
#include "core/QualityModel.h"

#include <charconv>

#include "core/LangTexts.h"
#include "core/Text.h"

namespace velmora {
namespace {

// The two numbers are slider positions, not rates: 58 through audioBitrate() is 256 - 232 = 24
// kbps, and 5 picks "22050" from kSampleRates. Change a hint and its positions together.
constexpr std::array<AudioPreset, 9> kAudioPresets = {{
    {"22 KHz - 16 bits - Mono (24 kbps)", 5, 58, false},
    {"32 KHz - 16 bits - Mono (32 kbps)", 3, 56, false},
    {"44 KHz - 16 bits - Mono (48 kbps)", 2, 52, false},
    {"44 KHz - 16 bits - Stereo (64 kbps)", 2, 48, true},
    {"44 KHz - 16 bits - Stereo (80 kbps)", 2, 44, true},
    {"44 KHz - 16 bits - Stereo (96 kbps)", 2, 40, true},
    {"44 KHz - 16 bits - Stereo (128 kbps)", 2, 32, true},
    {"44 KHz - 16 bits - Stereo (160 kbps)", 2, 24, true},
    {"44 KHz - 16 bits - Stereo (192 kbps)", 2, 16, true},
}};

// Indexed by the slider position, so the order matters.
constexpr std::array<std::string_view, 8> kSampleRates = {"Original", "48000", "44100", "32000",
                                                          "24000",    "22050", "16000", "11025"};

// The process writes decimals with a point whatever the user's locale.
std::string oneDecimal(double value) {
  char buf[64];
  // A number that does not fit the buffer reports an error and is shown as "0.0".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
  if (ec != std::errc()) return "0.0";
  return std::string(buf, end);
}

std::string finalSizeLabel(const std::string& amount, bool french) {
  return ">" + Lang("Lang_Finalsize") + " : " + amount + (french ? "Mo" : "MB");
}

long long wholeOrZero(std::string_view text) { return parseWholeNumber(trim(text)).value_or(0); }

// Overhead of the container and stream headers, by output width.
int overheadFactor(long long width) {
  // Percentages applied to the estimate. The test for 512 must precede the one for 320, or widths
  // above 512 would get 112. A width text that is no number reads as 0 and lands here, at 96.
  if (width < 260) return 96;
  if (width > 512) return 118;
  if (width > 320) return 112;
  return 100;
}

bool isCut(std::string_view coup2) { return isWholeNumber(trim(coup2)); }

}  // namespace

int videoBitrate(int position) { return position * 14 + 80; }

std::string videoBitrateHint(int position) {
  return std::to_string(videoBitrate(position)) + " " + Lang("Lang_Kbps");
}

std::optional<AudioPreset> audioPreset(int position) {
  // Keeps the index below inside the table's nine rows.
  if (position < 1 || position > 9) return std::nullopt;
  return kAudioPresets[position - 1];
}

SampleRateDisplay sampleRateDisplay(int position) {
  if (position <= 0 || position > 7) return {"Original", ""};
  return {std::string(kSampleRates[position]), "Hz"};
}

// The scale runs backwards: 0 gives 256, 32 gives 128 and 60 gives 16.
int audioBitrate(int position) { return 256 - position * 4; }

std::string toggledChannels(std::string_view shown) {
  return shown == "Stereo" ? "Mono" : "Stereo";
}

SaturationDisplay saturationDisplay(int position) {
  // The distance is never negative because the sign is shown apart: 30 gives "6" and "-", 36 gives
  // "0" and "+".
  const int distance = position >= 36 ? position - 36 : 36 - position;
  return {std::to_string(distance), position >= 36 ? "+" : "-"};
}

int volumeLabelShift(int position) { return position >= 100 ? 8 : 0; }

bool acceptFramerateKey(std::string_view text, char key) {
  if (key == kBackspace || (key >= '0' && key <= '9')) return true;
  // A typed comma is refused here, yet a comma already in the text still blocks a point below.
  if (key != '.') return false;
  return text.find_first_of(".,") == std::string_view::npos;
}

FramerateChange framerateBoxChanged(std::string_view boxText, std::string_view currentFramerate) {
  FramerateChange change;
  change.Framerate = std::string(currentFramerate);
  if (boxText.size() > 8) {
    change.boxText = std::string(currentFramerate);
    change.refreshBar = true;
    return change;
  }
  // No refresh is asked for, since the frame rate has not changed.
  if (boxText.empty()) return change;
  change.Framerate = replaceAll(boxText, ",", ".");
  change.refreshBar = true;
  return change;
}

SizeEstimate MAJTaille(const SizeEstimateInput& input) {
  SizeEstimate estimate;
  if (input.Vidsize < 2) return estimate;
  // The duration in tenths of a second; a cut length replaces the source's: 60 s gives 600.
  const double d = isCut(input.Coup2) ? wholeOrZero(input.Coup2) * 10.0 : input.Vidsize / 100.0;
  const double video = (80.0 + input.videoPosition * 8) * d / 60000.0;
  const double audio = (1.0 + input.audioBitrateKbps) * d / 60000.0;
  // One hour (d = 36000) at position 12 with 128 kbps of audio is 105.6 + 77.4 = 183.0 at width
  // 320, where the factor is 100.
  const double size = (video + audio) * overheadFactor(wholeOrZero(input.VidL)) / 100.0;
  estimate.Taille_estimee = size;
  // Only the label follows the copy switch; Taille_estimee still holds the figure worked out from
  // the sliders.
  estimate.label = input.videoCopy ? copiedSizeLabel(input.sourceFileSize, input.french)
                                   : finalSizeLabel(oneDecimal(size), input.french);
  return estimate;
}

std::string copiedSizeLabel(long long sourceFileSize, bool french) {
  // Rounds down: one byte short of 700 MB shows 699. An unknown size shows 0.
  const long long megabytes = sourceFileSize > 0 ? sourceFileSize / 1048576 : 0;
  return finalSizeLabel(std::to_string(megabytes), french);
}

StatusBar MAJBar(const StatusBarInput& in) {
  StatusBar bar;
  auto& p = bar.panels;
  const std::string bitrate = std::to_string(videoBitrate(in.videoPosition));
  // The words of the bar come from the language: "Video :", "Bitrate :" ...
  auto word = [](std::string_view name) { return Lang(name) + " "; };
  p[0].text = word("Lang_BarVideo");
  // Both branches set the width of panels 1 to 3, so panels hidden by a copy come back when it is
  // switched off. The audio panels 6 to 9 work alike.
  if (in.videoCopy) {
    p[1] = {in.videoCopyCaption, 324};
    p[2].width = 0;
    p[3].width = 0;
  } else {
    p[1] = {Lang("Lang_Dimensions") + " " + in.VidL + "x" + in.VidH, 128};
    p[2] = {word("Lang_BarBitrate") + bitrate, 76};
    p[3] = {
        word("Lang_BarFramerate") + (in.forcedFramerate ? in.Framerate : Lang("Lang_BarOriginal")),
        120};
  }
  p[5].text = word("Lang_BarAudio");
  if (in.audioCopy || in.noAudio) {
    // With both switches on, the copy caption wins.
    p[6] = {in.audioCopy ? in.audioCopyCaption : in.noAudioCaption, 1024};
    p[7].width = 0;
    p[8].width = 0;
    p[9].width = 0;
  } else {
    p[6] = {in.frequencyLabel + " " + in.sampleRate + " " + in.sampleRateUnit, 136};
    p[7] = {in.channels, 52};
    p[8] = {in.audioBitrate + " " + Lang("Lang_Kbps"), 52};
    p[9] = {in.compressorLabel + " MP3", 80};
  }
  bar.videoSliderHint = word("Lang_BarBitrate") + bitrate;
  return bar;
}

}  // namespace velmora
