#pragma once

// The media record of the current source and the parser of the player's
// identify output (the `ID_KEY=value` lines it writes into log.txt).
//
// Running the player is the job of media/MediaIdentifier.h; everything here
// is pure, so the parse rules are tested on captured outputs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace velmora {

// What identification learnt about one source. The member initialisers are
// the start values every identification begins from, which stay when the
// player prints nothing (720x576, 25 fps, 60 s, unknown codecs, 48000 Hz
// stereo at 320 kbit/s variable, 9999 kbit/s video). Fields commented "not
// filled" belong to the record but no identification writes them.
struct EnumVid {
  std::string dsMediaOtherMajorType;  // not filled
  std::string dsMediaOtherSubType;    // not filled
  std::string dsMediaVideoMajorType = "Video";
  std::string dsMediaVideoSubType;             // not filled
  int dsMediaDuration = 60;                    // whole seconds
  std::string dsMediaVideoFourCC = "UNKNOWN";  // as the player prints it
  std::string dsMediaVideoWidth = "720";
  std::string dsMediaVideoHeight = "576";    // the display height once an aspect is known
  std::string dsMediaVideoBitPlanes;         // not filled
  std::string dsMediaVideoComp = "UNKNOWN";  // readable compressor (EvalFourCC)
  std::string dsMediaAudioMajorType = "Audio";
  std::string dsMediaAudioSubType;  // not filled
  // Audio codec: the name of the format number when it has one
  // (core/AudioFormatNames.h: "MPEGLAYER3", "AC3"), else the player's codec
  // name in upper case ("FFAAC").
  std::string dsMediaAudioFormatTag = "UNKNOWN";
  std::string dsMediaAudioFormat = "UNKNOWN";  // audio format number, as printed
  std::string dsMediaAudioHertz = "48000";
  int dsMediaAudioBitrate = 320;  // kbit/s
  std::string dsMediaAudioChannels = "2";
  std::string dsMediaMpeg1Width, dsMediaMpeg1Height, dsMediaMpeg1Bits,
      dsMediaMpeg1Comp;  // not filled
  std::string dsMediaMpeg2Width, dsMediaMpeg2Height, dsMediaMpeg2Bits,
      dsMediaMpeg2Comp;                // not filled
  std::string dsMediaMpegAudioTag;     // not filled
  int dsMediaAudioStreams = 0;         // distinct audio streams
  int dsMediaSubStreams = 0;           // subtitle streams
  std::int64_t dsMediaBitrate = 9999;  // video, kbit/s
  bool dsMediaAudioVBR = true;
  double FPS = 25.0;
  double dsMediaVideoAspect = 0.0;  // 0 when the player gives none
  int dsMediaFileSize = 0;          // MiB, rounded down
  int dsMediaTimeShift = -1;        // start offset learnt by the player controller; -1 = not yet
};

// One identification: the record plus what the same pass fills beside it.
struct Identification {
  EnumVid VidInfo;
  // Items of the audio-stream chooser: "Stream " + id, then ": " + language
  // when the player names one ("Stream 0: eng").
  std::vector<std::string> audioStreams;
  // Items of the embedded-subtitle chooser: "Subtitle " + id [": " + language].
  std::vector<std::string> subtitleStreams;
  std::string nb_audio = "0";  // the player's default stream until the user picks one
  // The player named a video format: the source holds a video stream it can
  // read. False for a file it cannot open at all (the record then keeps its
  // start values, which must not be taken for a description of the file).
  bool videoIdentified = false;
  // The player decoded a frame (its video output reported the picture,
  // "VO: ..."): the file is more than a header that looks like video.
  bool frameDecoded = false;

  // Job values derived from the record (filled by deriveJobValues()).
  long long Vidsize = 60000;  // duration in ms
  // The length in seconds as precisely as known (the player's, or an MPEG
  // program stream's time stamps); 0 when unknown. Filled by identification.
  double lengthSeconds = 0;
  int VidsizeDVD = 60;  // duration in s at identification time
  std::string FourCC = "UNKNOWN";
  std::string Framerate = "25.000";

  // Several audio streams: the stream chooser opens (identification does not
  // wait for the choice).
  bool offersAudioChooser() const { return VidInfo.dsMediaAudioStreams > 1; }
};

// Parses the player's identify output. Lines are taken in order; each is
// matched against the rules in their fixed order and the first match wins; a
// later line overwrites an earlier value. An empty text leaves the start
// values. After the last line, an audio format number with a name replaces
// the codec name (dsMediaAudioFormatTag). The derived job values are filled
// (deriveJobValues).
//
// Only the player's own `ID_` lines are read (playerOwnLines: the source's
// path and the file's tags are echoed verbatim, and a name or tag holding a
// newline and "ID_LENGTH=" must not be read as identification lines); a rule
// applies when its key (the text before the first "=") holds the rule's
// pattern.
//
// A value that must be a number and is not (bit rates, frame rate, aspect,
// length; a width that is not whole when an aspect arrives; an aspect in
// (0, 0.001)) is a conversion error naming the line; nothing is returned then.
Result<Identification> parseIdentifyLog(std::string_view logText, std::string_view sourcePath = {});

// Vidsize, VidsizeDVD, FourCC and Framerate from the record.
void deriveJobValues(Identification& identification);

// `fps` rounded to 5 significant digits, written with exactly 3 decimals and
// "." (25 -> "25.000", 23.976023 -> "23.976", 119.88 -> "119.880").
std::string formatFramerate(double fps);

// How the audio settings are lowered for a poor source audio: positions for
// the audio quality slider and then the sample-rate selector (applied after
// the quality slider's own rule, so it wins). Empty = leave as is.
struct AudioAdaption {
  std::optional<int> audioQualityPosition;  // never below the slider's lowest position, 1
  std::optional<int> sampleRatePosition;    // 6 = 16000 Hz, 7 = 11025 Hz
};

// Mono sources go to quality 2, sample rates up to 32100 Hz to 1 (and up to
// 22100 to 0, which the slider holds at 1); up to 18000 Hz also selects
// 16000 Hz output and up to 12000 Hz 11025 Hz. Nothing for the device
// "iRiver H340"; a sample rate that is not a whole number stops after the
// channel test.
AudioAdaption adaptAudio(const EnumVid& info, std::string_view device);

}  // namespace velmora
