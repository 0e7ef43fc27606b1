#pragma once

// How the main window's quality sliders become encoder values and texts:
// video bitrate, the audio-quality presets, the detail audio sliders, the
// picture sliders' labels, the frame-rate box, the output size estimate
// (MAJTaille) and the status bar (MAJBar). Pure functions over explicit
// inputs; the window's model owns the state and shows the results.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// ---- Sliders --------------------------------------------------------------

// Video quality position -> kbit/s: position x 14 + 80 (0 -> 80, 199 -> 2866).
int videoBitrate(int position);
// Hint of the video slider and of Label4: "248 kbps".
std::string videoBitrateHint(int position);

struct AudioPreset {
  std::string_view hint;   // "22 KHz - 16 bits - Mono (24 kbps)"
  int sampleRatePosition;  // ScrollBar9
  int bitratePosition;     // ScrollBar8
  bool stereo;             // StaticText3 "Stereo" / "Mono"
};
// Preset of audio-quality position 1..9; nullopt outside.
std::optional<AudioPreset> audioPreset(int position);

struct SampleRateDisplay {
  std::string text;  // StaticText1: "Original" or Hz ("44100")
  std::string unit;  // Label32: "" for Original, else "Hz"
};
// Sample-rate position 0..7 (outside the range reads as 0, "Original").
SampleRateDisplay sampleRateDisplay(int position);

// Audio bitrate position 0..60 -> kbit/s: 256 - position x 4.
int audioBitrate(int position);

// Every change of the channels slider toggles the shown text.
std::string toggledChannels(std::string_view shown);

struct SaturationDisplay {
  std::string distance;  // Label21: distance from the neutral 36
  std::string sign;      // Label29: "+" at or above 36, "-" below
};
SaturationDisplay saturationDisplay(int position);

// Pixels the "Sound : +" label moves left for a volume position (8 from 100 up).
int volumeLabelShift(int position);

// ---- Frame-rate box -------------------------------------------------------

constexpr char kBackspace = '\b';
// Whether a typed key is accepted by the box holding `text`: digits, the
// decimal point and backspace; a second decimal mark (point or comma) is refused.
bool acceptFramerateKey(std::string_view text, char key);

struct FramerateChange {
  std::string Framerate;               // the new `Framerate`
  std::optional<std::string> boxText;  // text to put back into the box, if any
  bool refreshBar = false;             // the status bar must be refreshed
};
// Reaction to a change of the box text. Longer than 8 characters: the box
// gets the current `Framerate` back. Otherwise `Framerate` becomes the text
// with "," written as ".". An empty box leaves `Framerate` as it was, so the
// task line never receives an empty value.
FramerateChange framerateBoxChanged(std::string_view boxText, std::string_view currentFramerate);

// ---- Size estimate (MAJTaille) --------------------------------------------

struct SizeEstimateInput {
  long long Vidsize = 0;       // source duration, ms
  std::string VidL = "0";      // output width
  std::string Coup2 = " ";     // cut length in seconds, " " when no cut
  int videoPosition = 0;       // ScrollBar1
  int audioBitrateKbps = 128;  // StaticText2, used even when audio is copied or absent
  bool videoCopy = false;
  long long sourceFileSize = 0;  // bytes (media record), shown with video copy
  bool french = false;
};

struct SizeEstimate {
  // New `Taille_estimee`; nullopt keeps the previous estimate (no duration).
  std::optional<double> Taille_estimee;
  std::string label;  // Label8: "" (emptied) or ">Final size : 180.9MB"
};
SizeEstimate MAJTaille(const SizeEstimateInput& input);

// Label8 while video is copied: the source size in whole MB of 1048576 bytes
// (">Final size : 700MB", unit "Mo" in French).
std::string copiedSizeLabel(long long sourceFileSize, bool french);

// ---- Status bar (MAJBar) --------------------------------------------------

struct StatusBarInput {
  std::string VidL = "0";
  std::string VidH = "0";
  int videoPosition = 0;
  bool forcedFramerate = false;
  std::string Framerate = "25.000";
  std::string sampleRate = "Original";  // StaticText1
  std::string sampleRateUnit;           // Label32
  std::string channels = "Stereo";      // StaticText3
  std::string audioBitrate = "128";     // StaticText2
  bool videoCopy = false;
  bool audioCopy = false;
  bool noAudio = false;
  // Captions of the switches and labels as the interface shows them.
  std::string videoCopyCaption = "Direct video stream copy";
  std::string audioCopyCaption = "Direct audio stream copy";
  std::string noAudioCaption = "No audio";
  std::string frequencyLabel = "Frequency :";    // file-information window Label11
  std::string compressorLabel = "Compressor :";  // file-information window Label10
};

struct StatusPanel {
  std::optional<std::string> text;  // nullopt: unchanged
  std::optional<int> width;         // nullopt: unchanged
};

struct StatusBar {
  std::array<StatusPanel, 10> panels;
  std::string videoSliderHint;  // "Bitrate : 248"
};
StatusBar MAJBar(const StatusBarInput& input);

}  // namespace velmora
