#pragma once

// The changes the encoder wrapper makes to an MEncoder call before running
// it, so that the option texts of the scripts stay as they are written while
// the installed MEncoder encodes every common source completely:
//
// - The DivX 4 encoder is not built into the installed MEncoder:
//   "-ovc divx4 -divx4opts q=5:br=N[:pass=P]" becomes the libavcodec MPEG-4
//   encoder "-ovc lavc -lavcopts vcodec=mpeg4:vbitrate=N[:vpass=P]" (same
//   bitrate, same two-pass log file).
// - MEncoder's own AVI reader (MPEG-4 ASP video or MP3 audio), ASF reader
//   and MPEG-TS reader (H.264) hand the encoder nearly every frame as a
//   duplicate or lose half of them; the libavformat reader ("-demuxer lavf")
//   reads them whole. Video copy is left alone: it copies fine.
// - MEncoder's MPEG program-stream reader (also VOB files) seeks "-ss" by
//   the mux rate its pack headers state, which DVD-style streams put far
//   above their real rate: the cut lands past the end and MEncoder reports
//   success on an empty file. libavformat seeks right but hands on grey
//   frames and stutters. Such a cut starts at the byte of the group of
//   pictures at or before the asked time ("-sb", found from the stream's
//   time stamps by the wrapper), without A/V sync correction ("-mc 0"),
//   which otherwise repeats frames after a byte start.
// - A cut can only start on a keyframe: the readers seek "-ss" to the next
//   one, which in long-GOP H.264 may lie seconds after the asked start. The
//   wrapper moves "-ss" back to the keyframe at or before it (found by
//   asking the player where its seeks land), so the cut keeps its length.
// - AC-3 read by the MPEG program-stream reader is decoded with liba52
//   ("-ac a52,"; the comma lets other audio keep its decoder): MEncoder's
//   default AC-3 decoder drops incomplete frames there ("[ac3] incomplete
//   frame") and ends with a fraction of the soundtrack. A title set piped
//   through cat ("-demuxer 2 ... -") gets it too.
// - A stream copy of both streams (the sync repair) states "-delay D" as
//   "-audio-delay -D": the same shift of the audio against the picture,
//   written in the header. MEncoder applies "-delay" to a copied stream by
//   dropping bytes from the audio's start, which cuts MP3 frames in half and
//   shortens the soundtrack. The Archos container step's copy of the
//   streams the encode has just timed ("<output>.velmora-streams",
//   core/JobFiles.h) leaves its "-delay" out (below).
// - An audio copy from an MPEG program stream is read through libavformat
//   (a cut keeps the byte start): MEncoder's own reader hands the copied
//   stream on from inside its first frame, which players drop, timing the
//   rest by the header: the sound 0.04 s (MP2 at 384 kbit/s) to 0.14 s
//   (128 kbit/s) ahead of the picture, and the last frame lost.
// - An audio copy ("-oac copy") runs without A/V sync correction ("-mc 0"):
//   MEncoder times a copied stream by its header, which for AC-3 and MPEG
//   audio it gets wrong, and then drops or repeats video frames (a 6 s clip
//   ends 0.5 s early, a DVD title 2 s late).
// - So does a video copy ("-ovc copy"): the correction drops copied frames
//   (3 to 5 in the first seconds), and with H.264 or HEVC B-frames the
//   pictures that refer to them no longer decode. A copy read by MEncoder's
//   MPEG-PS or MPEG-TS reader gets that reader's own code as its FourCC,
//   which no player knows; libavformat's reader ("-demuxer lavf") gives the
//   real one.
// - An MP3 track copied from an AVI read through libavformat arrives in
//   chunks of several frames that MEncoder counts as one each, so its header
//   gives a third of the length; the wrapper dumps the track with the
//   player's own AVI reader and copies it from that file ("-audiofile").
// - "-delay" cuts the output's audio down to about the delay's length for
//   sources read through libavformat and for AAC and Vorbis audio; it works
//   with MEncoder's own readers and MPEG, AC-3, PCM or WMA audio, so it is
//   kept only there.
// - An encode of a source of constant frame rate keeps every decoded
//   picture, without A/V correction ("-mc 0 -noskip"); the encoder's clock
//   starts at zero ("fixpts" last in "-vf"), and a part of the source gets
//   a rate tolerance of its own size (core/EncodeTiming.h).
// - Theora read through libavformat whose picture is not a whole number of
//   16x16 blocks (160x120, 640x360) loses its first three pictures: the
//   decoder crops them twice (160x112), MEncoder drops them as of the wrong
//   size, and the picture runs 0.12 s ahead of the sound all through. The
//   decoder's own cropping is left off ("-lavdopts o=apply_cropping=0"):
//   MEncoder takes the picture from the top left of the decoded frame,
//   where libavcodec's Theora decoder keeps it (a picture placed elsewhere
//   in the frame it gives whole, as any player shows it).
// - A program stream piped on standard input (a DVD title set through cat)
//   cannot be identified, so its frame timing is not known: a film with
//   soft pulldown keeps its fields' timing only while MEncoder may repeat
//   frames. It runs without the correction by the sound ("-mc 0", which
//   otherwise skips frames in the first seconds and puts the picture 0.1 s
//   ahead), each picture shown as long as the stream says, unless the call
//   forces a rate or changes the number of frames.
// - MEncoder decodes on one core; the H.264 and HEVC decoders use
//   "-lavdopts threads=N" when every picture is kept: with the correction,
//   the pictures a threaded decoder holds back put the picture behind the
//   sound (0.1 s on 4 threads, 0.5 s on 15). Not for a part that reaches the
//   file's end, where they are lost (core/PartEnd.h).
// - The sound's known delays (the MP3 encoder's start, the source codec's
//   own, MEncoder's repeated frames at a forced rate; core/SoundDelay.h) are
//   taken out after the run in the AVI header's stream starts, to the
//   sample; the profiles' "-delay 0.1", which stood for them and moved the
//   sound by 0 to 0.1 s depending on the reader, is left out then, as it is
//   from the container step's copy of an encode the wrapper timed.
// - The picture work of an encode is made as cheap as it can be without a
//   measurable loss of picture (core/PictureWork.h): the MPEG-4 encoder on
//   one thread, the deblocking "pp=ac" after the scale and only for a
//   source likely to be blocky, the bicubic scaler instead of Lanczos.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/MencoderCommand.h"
#include "core/SoundDelay.h"
#include "core/SourceDescription.h"

namespace velmora {

// The cache a program stream read from a pipe gets, kilobytes.
inline constexpr int kPipeCacheKilobytes = 8192;

// Every line the wrapper adds to the encoder's standard error starts so.
inline constexpr const char* kWrapperNoticePrefix = "velmora-mencoder: ";

struct MencoderFixes {
  bool useLavfDemuxer = false;
  bool dropDelay = false;
  int decoderThreads = 0;        // 0: decoding left as it is
  bool uncroppedTheora = false;  // -lavdopts o=apply_cropping=0
  bool pipeCache = false;        // -cache kPipeCacheKilobytes
  bool a52Decoder = false;
  bool audioDelayInHeader = false;  // -delay D becomes -audio-delay -D
  bool noSyncCorrection = false;    // -mc 0
  // An MPEG program stream cut: wanted by decideFixes; the wrapper finds
  // the byte (cutByte) or, when it cannot, falls back to libavformat.
  bool byteCut = false;
  std::optional<uint64_t> cutByte;
  double cutByteSeconds = 0;  // the time of that byte after the start
  // A cut through another reader: wanted by decideFixes; the keyframe found
  // at or before the asked start (keyframeStart) replaces "-ss".
  bool seekToKeyframe = false;
  std::optional<double> keyframeStart;  // the "-ss" that lands on it (0: none)
  double keyframeSeconds = 0;           // where it lands
  // The audio copy from a dumped track: wanted by decideFixes; audioFile is
  // the dump the wrapper made.
  bool dumpAudio = false;
  std::string audioFile;

  // The timing of an encode (core/EncodeTiming.h).
  bool keepEveryFrame = false;  // -mc 0 -noskip
  bool clockFromZero = false;   // fixpts last in -vf
  bool partTolerance = false;   // vratetol: a tolerance of the part's size

  // The sound's known delays taken out in the header after the run
  // (core/SoundDelay.h): `sound` holds what they depend on, but the output's
  // rate, read from the file the run made. A re-mux of an AVI (both streams
  // copied) keeps the timing its header states, to the sample.
  bool placeSound = false;
  SoundPath sound;
  // "-delay" left out: the wrapper takes the known delays out itself (an
  // encode's sound, or the container step's copy of an encode it timed).
  bool delayTakenOutInHeader = false;

  // The lighter picture work: set when the call asks for the heavier one.
  bool oneEncoderThread = false;  // -lavcopts threads=N becomes threads=1
  std::optional<bool> deblock;    // the leading pp=ac: after the scale (true) or left out
  bool bicubicScaler = false;     // -sws 9 becomes -sws 2

  bool any() const { return useLavfDemuxer || dropDelay || decoderThreads > 0; }
};

// Whether the call copies the source's audio stream ("-oac copy").
bool copiesAudio(const MencoderCommand& command);

// The cut's start ("-ss" as seconds), if the call has one.
std::optional<double> cutStart(const MencoderCommand& command);

// Rewrites a DivX 4 call in place; returns what was changed, nullopt when
// the call does not use the DivX 4 encoder.
std::optional<std::string> translateDivx4(MencoderCommand& command);

// The changes a call needs for this source. An unidentified file (its
// identification failed) gets none; a title set piped on standard input gets
// the ones its reader ("-demuxer 2") calls for. Options the call already
// sets ("-demuxer", "threads=" in "-lavdopts", "-ac", "-mc", "-sb") are
// respected. Whether a source is blocky needs its `fileBytes`; without it,
// or unidentified, it counts as blocky.
MencoderFixes decideFixes(const MencoderCommand& command, const SourceDescription& source,
                          int cores);

// Applies the changes; returns one short description per change made.
std::vector<std::string> applyFixes(const MencoderFixes& fixes, const SourceDescription& source,
                                    MencoderCommand& command);

// The one line the wrapper writes on standard error about its changes, so
// the run's log shows them; "" when there are none.
std::string rewriteNotice(const std::vector<std::string>& changes);

// Whether the call copies the source's video stream ("-ovc copy").
bool copiesVideo(const MencoderCommand& command);

// Whether the call encodes video (as opposed to copying it or having none).
bool encodesVideo(const MencoderCommand& command);

}  // namespace velmora
