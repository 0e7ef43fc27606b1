#pragma once

// The delays of the sound against the picture that an encode is known to
// carry, and the AVI header's stream starts that take them out. Measured
// with the installed MEncoder 1.5 on sources whose picture flashes as their
// sound beeps (tests/e2e/SoundDelayE2ETest), each delay alone:
//
// - The MP3 encoder (LAME) starts its sound 1105 samples late at the
//   output's rate (its 576 samples of look-ahead and the decoder's 529),
//   and nothing in an AVI tells a player to skip them: 0.050 s at 22050 Hz,
//   0.025 s at 44100, 0.100 s at 11025. A copied track has no encoder.
// - MEncoder's readers start the source's sound with its first decoded
//   sample, where players skip what the codec itself puts first (an MP4's
//   edit list, Matroska's codec delay, or the earlier time stamp at which a
//   transport or program stream starts the sound): AAC's 1024 samples of
//   priming, MP3's 1105, MPEG audio's 529 and AC-3's 256 at the source's
//   rate (0.021, 0.023, 0.011 and 0.005 s at 48 kHz). Vorbis, Opus and PCM
//   come out on time. A sound that is started by its time stamps has it
//   taken out already: MEncoder's and the player's from a seek, the
//   player's from the start of a file whose stamps start the sound that
//   much early (Matroska, transport and program streams; not an MP4, whose
//   edit list it does not follow), and a cut's sound read from a stream's
//   start and moved by its stamps' lead over the picture. From a seek the
//   sound comes 0.007 s early, which is left as it is.
// - At a forced output rate MEncoder repeats a picture once it is a whole
//   output frame behind its time (a variable frame rate kept in time), so
//   between two repeats the pictures come 0 to 1 frame early: half a frame
//   on average, which the picture is delayed by.
//
// The sum is taken out by the streams' start fields of the AVI header
// (dwStart), which players honour (libavformat and MPlayer alike): the
// picture starts later by whole frames and the sound by its own units
// (bytes of a constant-rate MP3), so the two together place the sound to
// the sample. MEncoder's own "-audio-delay" writes only one of them, the
// picture's in whole frames (up to 0.02 s off at 25 frames a second).
//
// Pure: the wrapper (platform/MencoderWrapper) reads the files and writes
// the header.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/AviSummary.h"

namespace velmora {

// A codec's own delay of its decoded sound, in samples at its rate.
struct CodecDelay {
  std::string_view format;  // as the player's ID_AUDIO_FORMAT names the source's sound
  int samples;
  std::string_view what;
};
inline constexpr CodecDelay kSourceCodecDelays[] = {
    {"MP4A", 1024, "AAC's priming"},
    {"85", 1105, "the MP3 encoder's start"},
    {"80", 529, "MPEG audio's filter delay"},
    {"8192", 256, "AC-3's filter delay"},
};

// The sound encoders' delays, in samples at the output's rate.
struct EncoderDelay {
  std::string_view oac;  // MEncoder's "-oac" value
  int samples;
  std::string_view what;
};
inline constexpr EncoderDelay kEncoderDelays[] = {
    {"mp3lame", 1105, "LAME's start delay"},
};

// What decides the delays of one encode's sound.
struct SoundPath {
  std::string encoder;       // "-oac": "mp3lame", "copy", "pcm" ...
  int outputRate = 0;        // the encoded sound's samples a second
  std::string sourceFormat;  // ID_AUDIO_FORMAT of the source's sound ("" unknown)
  int sourceRate = 0;        // its samples a second (0: unknown)
  // The sound's start was placed by the source's time stamps (a cut read
  // from a stream's start): the codec's own delay is taken out already.
  bool placedByTimeStamps = false;
  // The pictures come up to one output frame early (repeated at a forced
  // rate to keep time); the output frame's length.
  bool picturesUpToAFrameEarly = false;
  double outputFrameSeconds = 0;
};

// How late the sound comes out: seconds (positive: after the picture) and
// one short text per cause ("LAME's start delay 0.050 s at 22050 Hz").
struct SoundLateness {
  double seconds = 0;
  std::vector<std::string> causes;
};
SoundLateness soundLateness(const SoundPath& path);

// The containers (libavformat's names) whose time stamps start the sound
// before the picture by its codec's delay, as their muxers write them.
inline constexpr std::string_view kContainersStampingCodecDelay[] = {"matroska,webm", "mpegts",
                                                                     "mpeg"};
bool stampsCarryCodecDelay(std::string_view container);

// The source codec's own delay in seconds at `rate`; 0 for a codec of none
// or an unknown rate.
double sourceCodecDelaySeconds(std::string_view format, int rate);

// The sound's start after the picture's that the header's stream starts
// state (negative: the sound starts first).
double statedSoundDelay(const AviStream& video, const AviStream& audio);

// The stream starts that state `soundAfterPicture`: the picture's in whole
// frames, the sound's in its own units (a sample of dwScale / dwRate
// seconds), the smallest such pair that comes nearest.
struct StreamStarts {
  uint32_t video = 0;
  uint32_t audio = 0;
  bool operator==(const StreamStarts&) const = default;
};
StreamStarts startsFor(double soundAfterPicture, const AviStream& video, const AviStream& audio);

}  // namespace velmora
